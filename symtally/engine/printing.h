// Printing for the engine: every print request that fails goes to the host
// as a failure with the place of the step that printed it.
#pragma once
#include <string>
#include <string_view>

#include "symtally/engine/engine_host.h"

namespace symtally {

// Each returns true when everything was printed, false when the host decided
// to skip the rest of the step. (For most places the host ends the run
// instead.) A failed request that the host resumes is sent again.
bool PrintLine(EngineHost& host, std::string_view text, int place);
bool PrintText(EngineHost& host, std::string_view text, int place);
bool PrintFormFeedCharacter(EngineHost& host, int place);

// Blanks until the next character lands in `column` (from 1); a line that
// already reaches it is left as it is.
void upToColumn(std::string& line, int column);

}  // namespace symtally
