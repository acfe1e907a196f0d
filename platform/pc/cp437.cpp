// Code page 437 as a table: the glyph of every one of the 256 codes, and the
// way back from a Unicode character to its code.
#include "pc/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// The glyphs as the PC's character generator draws them. Code 0 is drawn as
// a blank; the control codes 1 to 31 and 127 have pictures of their own.
constexpr std::array<char32_t, 256> glyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The way back, sorted by Unicode character. Each glyph names its own code;
// the blank names 32 (not 0, which only shows as a blank). The control
// characters U+0001 to U+001F and U+007F name the code they are, so a
// control key read as Unicode keeps its code.
struct Back {
    char32_t ch;
    std::uint8_t code;
};

constexpr std::array<Back, 256 + 32> makeBackTable() {
    std::array<Back, 256 + 32> table{};
    std::size_t n = 0;
    for (int code = 1; code < 256; ++code)
        table[n++] = Back{glyphs[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code)};
    for (int code = 1; code < 32; ++code)
        table[n++] = Back{static_cast<char32_t>(code), static_cast<std::uint8_t>(code)};
    table[n++] = Back{U'\x7F', 127};
    // n is now 255 + 32; the last entry stays as the pair (0, 0).
    std::sort(table.begin(), table.end(),
              [](const Back& a, const Back& b) { return a.ch < b.ch; });
    return table;
}

constexpr std::array<Back, 256 + 32> backTable = makeBackTable();

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return glyphs[code]; }

namespace {
void appendUtf8(std::string& out, char32_t ch) {
    auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    const auto c = static_cast<std::uint32_t>(ch);
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string cp437ToUtf8(std::uint8_t code) {
    std::string out;
    appendUtf8(out, glyphs[code]);
    return out;
}

std::string cp437StringToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) appendUtf8(out, glyphs[b]);
    return out;
}

int unicodeToCp437(char32_t ch) {
    if (ch == U'\0') return 0;
    auto it = std::lower_bound(backTable.begin(), backTable.end(), ch,
                               [](const Back& entry, char32_t c) { return entry.ch < c; });
    if (it == backTable.end() || it->ch != ch) return -1;
    return it->code;
}

std::string utf8ToCp437(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                          : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
        char32_t ch = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        std::size_t length = 1;
        bool whole = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            ch = (ch << 6) | (next & 0x3F);
        }
        constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};  // an overlong form is no character
        if (whole) {
            length += static_cast<std::size_t>(extra);
            whole = ch >= shortest[extra];
        }
        const int code = whole ? unicodeToCp437(ch) : -1;
        out.push_back(static_cast<char>(code < 0 ? '?' : code));
        i += length;
    }
    return out;
}

}  // namespace platform
