// Start-up of SYMTALLY: the program-wide state gets its first values, the
// screen is cleared and the header frame drawn.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

void StartUp(Symtally& s);

}  // namespace symtally
