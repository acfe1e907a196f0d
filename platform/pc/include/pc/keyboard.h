// The keyboard as the programs see it. A backend (a real terminal or a key
// script) stands behind it.
#pragma once
#include "pc/key.h"

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for the next key and returns it; nothing is echoed. When no key
    // can ever come (the key script is used up) the program ends here.
    virtual Key readKey() = 0;
    // True when a key has been typed ahead and is waiting to be read.
    virtual bool keyWaiting() = 0;
    // Throws away every key typed ahead.
    virtual void discardTypeAhead() = 0;
};

}  // namespace platform
