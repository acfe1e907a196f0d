// Buffered line input on the text screen, as DOS gives it: the typed keys are
// echoed at the cursor and can be edited with Backspace (the last character)
// and Esc (everything typed); a key that would go beyond the buffer is
// refused with the beep; Enter ends the line, moving the cursor to column 0
// of its row (no line feed). Ctrl+C echoes "^C" and stops the program.
// Control keys are taken and echoed as "^" and a letter, Tab as blanks to the
// next multiple of 8 columns; extended keys are ignored.
#pragma once
#include <string>

namespace platform {

class Pc;

// `bufferSize` counts the closing CR, so at most bufferSize - 1 characters
// are taken. Returns the characters typed.
std::string lineInput(Pc& pc, int bufferSize);

}  // namespace platform
