// One program's complete printed listing: title block, column header, the
// references of its line range, and the statistics.
#pragma once
#include "platform/text_file.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/run_list.h"
#include "symtally/shell/symtally.h"

namespace symtally {

// From the opened source file to the statistics block. The form feed that
// closes the program's turn is the caller's.
void PrintProgramListing(Symtally& s, EngineState& e, platform::TextFileReader& source, const RunEntry& entry);

}  // namespace symtally
