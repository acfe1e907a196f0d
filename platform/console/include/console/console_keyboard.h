// The keyboard of a console program (one that reads standard input itself
// and has no screen): no key ever comes from here.
#pragma once
#include "pc/keyboard.h"

namespace platform {

class ConsoleKeyboard : public Keyboard {
public:
    // Ends the program with status 0, as when its input ends.
    Key readKey() override;
    bool keyWaiting() override { return false; }
    void discardTypeAhead() override {}
};

}  // namespace platform
