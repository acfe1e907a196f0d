// The menu loop: the program's whole control flow.
#pragma once
#include "dirmend/dirmend.h"

namespace dirmend {

// The whole program: the menu, until selection 7 or a refused backup, both
// ordinary ends with exit status 0.
void menuLoop(Dirmend& d);

// What a selection hands back to the menu loop.
enum class Outcome { backToMenu, endProgram };

// Runs the selection of `key` ("1" to "7"; any other key is none) after the
// key has been echoed at the menu.
Outcome runSelection(Dirmend& d, char selection);

}  // namespace dirmend
