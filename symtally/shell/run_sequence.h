// The run sequence of the interactive run: every program of the run list,
// each listed by the engine, then the final form feed and the end.
#pragma once
#include <string>

#include "symtally/shell/run_list.h"
#include "symtally/shell/symtally.h"

namespace symtally {

// Loads the reserved words and prints every program of the list, from entry
// 1 up to the end marker, then the final form feed, and ends the program
// through EndProgram. Never returns.
[[noreturn]] void RunSequence(Symtally& s, RunList& runList, const std::string& programDrive);

}  // namespace symtally
