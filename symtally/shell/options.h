// The options dialog: the three options from the options file are shown
// below the header frame, changed at the user's wish and saved on request.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

// How the options phase ended.
enum class OptionsOutcome {
    finished,     // on to the run dialog
    backToTitle,  // the user went back from the first question
};

// Loads the options file (LoadOptions), shows the options and runs the
// dialog. `optionsChanged` belongs to the whole run: once an option number
// has been entered it stays on, also across a second visit after going back
// to the title.
OptionsOutcome OptionsPhase(Symtally& s, bool& optionsChanged);

}  // namespace symtally
