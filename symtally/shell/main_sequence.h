// The main sequence of SYMTALLY: the title, the options, and then the run
// dialog, which prints the reports and ends the program.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

// Runs from the title to the end of the program; never returns.
[[noreturn]] void MainSequence(Symtally& s);

}  // namespace symtally
