/*
 * Makes every key read from the console keyboard end the run.
 */
#include "console/console_keyboard.h"

#include "pc/pc.h"

namespace platform {

// Never returns a key: each call throws ProgramEnd with code 0.
Key ConsoleKeyboard::readKey() { throw ProgramEnd{0}; }

}  // namespace platform
