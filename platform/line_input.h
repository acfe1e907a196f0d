// Buffered line input on the text screen, as DOS gives it: the typed keys are
// echoed at the cursor and can be edited with Backspace; a key that would go
// beyond the buffer is refused with the beep; Enter ends the line, moving the
// cursor to column 0 of its row (no line feed). Ctrl+C stops the program.
// Extended keys are ignored.
#pragma once
#include <string>

namespace platform {

class Pc;

// `bufferSize` counts the closing CR, so at most bufferSize - 1 characters
// are taken. Returns the characters typed.
std::string lineInput(Pc& pc, int bufferSize);

}  // namespace platform
