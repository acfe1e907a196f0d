// The two unnumbered routines that the printing steps call directly.
#include "symtally/shell/error_trap.h"
#include "symtally/shell/services.h"

namespace symtally {

void FormFeed(Symtally& s) {
    int code = s.printer.printFormFeed();
    if (code == 0) code = s.printer.printLineEnd();
    if (code != 0) ErrorTrap(s, code, place::formFeed);  // a time-out skips the rest
}

void KeyStop(Symtally& s) {
    auto& keyboard = s.pc.keyboard();
    if (keyboard.keyWaiting()) {
        keyboard.readKey();
        s.pc.stop();
    }
}

}  // namespace symtally
