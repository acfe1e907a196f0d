// Printing for the engine: every print request that fails goes to the error
// trap with the place of the step that printed it.
#pragma once
#include <string>
#include <string_view>

#include "symtally/shell/symtally.h"

namespace symtally {

// Each returns true when everything was printed, false when the error trap
// decided to skip the rest of the step. (For most places the trap ends the
// program instead.) A failed request that the trap resumes is sent again.
bool PrintLine(Symtally& s, std::string_view text, int place);
bool PrintText(Symtally& s, std::string_view text, int place);
bool PrintFormFeedCharacter(Symtally& s, int place);

// Blanks until the next character lands in `column` (from 1); a line that
// already reaches it is left as it is.
void upToColumn(std::string& line, int column);

}  // namespace symtally
