// The screen file: the text screen as a plain text file, written when a
// program ends so that scripts and tests can see what the user would see.
//
//   25 lines   the 80 cells of each row as UTF-8 glyphs of code page 437
//              (byte 0 and byte 32 are blanks), untrimmed
//   1 line     "cursor ROW COL shown" or "cursor ROW COL hidden", counted
//              from 1
//   25 lines   the attribute bytes of each row, two lower-case hexadecimal
//              digits a cell, background digit first ("07" normal, "78"
//              reverse)
//
// Every line ends with LF.
#pragma once
#include <string>

#include "pc/text_screen.h"

namespace platform {

std::string screenFileText(const TextScreen& screen);

// The 25 rows as UTF-8 text with the blanks at their ends cut off, and
// without the blank rows at the bottom: the last screen as it is left on the
// terminal when a program ends.
std::string screenRowsText(const TextScreen& screen);

}  // namespace platform
