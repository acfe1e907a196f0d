// The file-number prompt: the user picks one directory entry by its number,
// 1 to 64, or abandons with 0.
#pragma once
#include <optional>
#include <string_view>

#include "dirmend/dirmend.h"

namespace dirmend {

// The judgement of a typed line.
struct FileNumber {
    enum Kind { invalid, abandon, entry } kind = invalid;
    int index = -1;  // entry index 0 to 63 when kind is entry
};

// "1" to "9" and "10" to "64" pick an entry; "0" abandons. A two-character
// line that begins with a blank or "0" stands for its second digit, so " 5"
// and "05" pick file 5 and " 0" and "00" abandon. Everything else, an empty
// line and three characters included, is invalid.
FileNumber judgeFileNumber(std::string_view line);

// Prints the prompt and reads lines of up to 3 characters until one is
// valid. Returns the entry index, or nothing when the user abandons.
std::optional<int> fileNumberPrompt(Dirmend& d);

}  // namespace dirmend
