// One program's complete printed listing: title block, column header, the
// references of its line range, and the statistics.
#pragma once
#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/run_entry.h"

namespace symtally {

// From the opened source program to the statistics block. The form feed
// that closes the program's turn is the caller's.
void PrintProgramListing(EngineHost& host, EngineState& e, ProgramReader& source, const RunEntry& entry);

}  // namespace symtally
