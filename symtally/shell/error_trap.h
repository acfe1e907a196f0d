// The error trap: every failure that the platform reports while SYMTALLY
// runs comes here with its failure code and the place where it happened, and
// the trap decides what happens next. When it ends the program it does not
// return.
#pragma once
#include <string>

#include "symtally/engine/failures.h"
#include "symtally/shell/symtally.h"

namespace symtally {

// The error trap's decisions are those the engine knows.
using TrapDecision = FailureDecision;

// `sourceName` is the name of the source program being opened, for the
// not-found notice. Ends the program (does not return) for the last resort
// and for a data file that is on no drive.
TrapDecision ErrorTrap(Symtally& s, int code, int place, const std::string& sourceName = {});

}  // namespace symtally
