/*
 * readKey never hands back a key; it throws ProgramEnd carrying status 0.
 */
#include "platform/console_keyboard.h"

#include "platform/pc.h"

namespace platform {

Key ConsoleKeyboard::readKey() { throw ProgramEnd{0}; }

}  // namespace platform
