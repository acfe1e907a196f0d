// Code page 437, the PC's character set, as Unicode: every one of the 256
// codes has its glyph, the pictures of codes 1 to 31 and 127 included
// (code 0 is shown as a blank).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

char32_t cp437ToUnicode(std::uint8_t code);
// The UTF-8 text of the glyph of `code`.
std::string cp437ToUtf8(std::uint8_t code);
// A whole string of code page 437 bytes as UTF-8 glyphs.
std::string cp437StringToUtf8(const std::string& bytes);
// The code page 437 code of a Unicode character, or -1 when it has none.
// Every glyph gives its code (the blank gives 32); the control characters
// U+0000 to U+001F and U+007F give the code they are.
int unicodeToCp437(char32_t ch);
// UTF-8 text (a screen file's row, say) as code page 437 bytes, one for
// each character; a character without a code, or a byte that begins no
// well-formed character, gives '?'.
std::string utf8ToCp437(std::string_view text);

}  // namespace platform
