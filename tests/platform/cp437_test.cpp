/*
 * Checks the code page 437 tables: cp437ToUnicode gives every byte a glyph, unicodeToCp437 maps a
 * character back to its byte or to -1, and the UTF-8 functions convert whole strings both ways.
 * Code 0 shows as a blank, and anything without a code or not valid UTF-8 becomes '?'.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Cp437, KnownGlyphs) {
    const struct {
        std::uint8_t code;
        char32_t glyph;
    } cases[] = {
        {0, U' '},    {1, U'☺'},   {7, U'•'},   {13, U'♪'},  {17, U'◄'},  {31, U'▼'},
        {32, U' '},   {65, U'A'},  {92, U'\\'}, {127, U'⌂'}, {128, U'Ç'}, {176, U'░'},
        {196, U'─'},  {201, U'╔'}, {217, U'┘'}, {219, U'█'}, {0xE5, U'σ'}, {0xE6, U'µ'},
        {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    // Code 0 is left out because it shares the blank with code 32.
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_NE(glyph, U'\0') << code;
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " is used twice";
        EXPECT_EQ(unicodeToCp437(glyph), code);
    }
    // Code 0 shows as the blank, which belongs to code 32.
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(0)), 32);
}

TEST(Cp437, ReverseLookupOfPlainTextAndStrangers) {
    for (char32_t c = 32; c < 127; ++c) EXPECT_EQ(unicodeToCp437(c), static_cast<int>(c));
    // A control character maps to its own code even though its glyph differs: 13 draws as ♪.
    EXPECT_EQ(unicodeToCp437(U'\r'), 13);  // a control character is its own code
    EXPECT_EQ(unicodeToCp437(U'\x7F'), 127);
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
    EXPECT_EQ(unicodeToCp437(U'中'), -1);
    EXPECT_EQ(unicodeToCp437(U'\U0001F600'), -1);
}

TEST(Cp437, Utf8Text) {
    EXPECT_EQ(cp437ToUtf8('A'), "A");
    EXPECT_EQ(cp437ToUtf8(0xE5), "σ");
    EXPECT_EQ(cp437ToUtf8(0), " ");
    // The Enter key as prompts draw it.
    EXPECT_EQ(cp437StringToUtf8(std::string("(\x11\xC4\xD9)")), "(◄─┘)");
    // The NUL byte turns into a blank, as in cp437ToUtf8(0).
    EXPECT_EQ(cp437StringToUtf8(std::string("a\0b", 3)), "a b");
    EXPECT_EQ(cp437StringToUtf8(""), "");
}

TEST(Cp437, Utf8TextBackToCodes) {
    std::string every;
    for (int code = 1; code < 256; ++code) every.push_back(static_cast<char>(code));
    // A round trip through UTF-8 gives back every code from 1 to 255.
    EXPECT_EQ(utf8ToCp437(cp437StringToUtf8(every)), every);
    EXPECT_EQ(utf8ToCp437("σ ─"), "\xE5 \xC4");
    // No code page 437 code, a stray or cut-off sequence, an overlong form.
    EXPECT_EQ(utf8ToCp437("a€b"), "a?b");
    EXPECT_EQ(utf8ToCp437("\xFFx\x80"), "?x?");
    // A cut-off sequence gives one '?' per byte, two for E2 94, while the complete overlong form
    // below gives a single '?'.
    EXPECT_EQ(utf8ToCp437("x\xE2\x94"), "x??");
    EXPECT_EQ(utf8ToCp437("\xC0\x80\xE0\x81\x81"), "???");  // C0 and 80 stray, E0 81 81 overlong
}

}  // namespace
}  // namespace platform
