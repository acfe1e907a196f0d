// The run dialog: the drive of the programs, then up to 25 programs, each
// with its beginning and ending line, asked one field at a time; then the run
// sequence prints them all.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

// Entered once after the options; ends the program through EndProgram.
[[noreturn]] void RunDialog(Symtally& s);

}  // namespace symtally
