// The phases in their order: title, options (which may go back to the
// title), then the run dialog, which never comes back. The error trap is in
// force throughout: every failure a phase meets goes to ErrorTrap.
#include "symtally/shell/main_sequence.h"

#include "symtally/shell/options.h"
#include "symtally/shell/run_dialog.h"
#include "symtally/shell/services.h"
#include "symtally/shell/title_screen.h"

namespace symtally {

void MainSequence(Symtally& s) {
    bool optionsChanged = false;
    do {
        TitleSequence(s);
    } while (OptionsPhase(s, optionsChanged) == OptionsOutcome::backToTitle);

    ClearRowsFrom(s, 7);
    RunDialog(s);
}

}  // namespace symtally
