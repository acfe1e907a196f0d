#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include "platform/terminal_keys.h"

#include <curses.h>

#include "platform/cp437.h"

namespace platform {
namespace {

struct KeyCodeEntry {
    int code;  // ncurses key code
    Key key;
};

// F1 to F10 and the Shift and Ctrl forms of them that xterm-like terminals
// report as F13 to F22 and F25 to F34; the cursor block; the keypad keys that
// a terminal reports on their own.
constexpr KeyCodeEntry keyCodeTable[] = {
    {KEY_F(1), Key::scan(59)},  {KEY_F(2), Key::scan(60)},  {KEY_F(3), Key::scan(61)},
    {KEY_F(4), Key::scan(62)},  {KEY_F(5), Key::scan(63)},  {KEY_F(6), Key::scan(64)},
    {KEY_F(7), Key::scan(65)},  {KEY_F(8), Key::scan(66)},  {KEY_F(9), Key::scan(67)},
    {KEY_F(10), Key::scan(68)},
    {KEY_F(13), Key::scan(84)}, {KEY_F(14), Key::scan(85)}, {KEY_F(15), Key::scan(86)},
    {KEY_F(16), Key::scan(87)}, {KEY_F(17), Key::scan(88)}, {KEY_F(18), Key::scan(89)},
    {KEY_F(19), Key::scan(90)}, {KEY_F(20), Key::scan(91)}, {KEY_F(21), Key::scan(92)},
    {KEY_F(22), Key::scan(93)},
    {KEY_F(25), Key::scan(94)}, {KEY_F(26), Key::scan(95)}, {KEY_F(27), Key::scan(96)},
    {KEY_F(28), Key::scan(97)}, {KEY_F(29), Key::scan(98)}, {KEY_F(30), Key::scan(99)},
    {KEY_F(31), Key::scan(100)}, {KEY_F(32), Key::scan(101)}, {KEY_F(33), Key::scan(102)},
    {KEY_F(34), Key::scan(103)},
    {KEY_UP, Key::scan(scan::up)},
    {KEY_DOWN, Key::scan(scan::down)},
    {KEY_LEFT, Key::scan(scan::left)},
    {KEY_RIGHT, Key::scan(scan::right)},
    {KEY_HOME, Key::scan(scan::home)},
    {KEY_END, Key::scan(scan::end)},
    {KEY_PPAGE, Key::scan(scan::pgUp)},
    {KEY_NPAGE, Key::scan(scan::pgDn)},
    {KEY_IC, Key::scan(scan::ins)},
    {KEY_DC, Key::scan(scan::del)},
    {KEY_BTAB, Key::scan(scan::shiftTab)},
    {KEY_A1, Key::scan(scan::home)},
    {KEY_A3, Key::scan(scan::pgUp)},
    {KEY_C1, Key::scan(scan::end)},
    {KEY_C3, Key::scan(scan::pgDn)},
    {KEY_SLEFT, Key::scan(scan::left)},
    {KEY_SRIGHT, Key::scan(scan::right)},
    {KEY_SHOME, Key::scan(scan::home)},
    {KEY_SEND, Key::scan(scan::end)},
    {KEY_ENTER, Key::character(13)},
    {KEY_BACKSPACE, Key::character(8)},
};

}  // namespace

// The PC's Ctrl+Left 115, Ctrl+Right 116, Ctrl+End 117, Ctrl+PgDn 118,
// Ctrl+Home 119 and Ctrl+PgUp 132, as xterm, rxvt and the Linux console
// send them.
const KeySequence extraKeySequences[] = {
    {"\x1b[1;5D", 115}, {"\x1b[1;5C", 116}, {"\x1b[1;5F", 117}, {"\x1b[4;5~", 117},
    {"\x1b[8^", 117},   {"\x1b[6;5~", 118}, {"\x1b[6^", 118},   {"\x1b[1;5H", 119},
    {"\x1b[7^", 119},   {"\x1b[5;5~", 132}, {"\x1b[5^", 132},
    {"\x1bOd", 115},    {"\x1bOc", 116},    {"\x1b[Z", scan::shiftTab},
};
const int extraKeySequenceCount = sizeof extraKeySequences / sizeof extraKeySequences[0];

std::optional<Key> pcKeyForCharacter(char32_t ch) {
    if (ch == 127) return Key::character(8);
    if (ch < 128) return Key::character(static_cast<std::uint8_t>(ch));
    int code = unicodeToCp437(ch);
    if (code < 0) return std::nullopt;
    return Key::character(static_cast<std::uint8_t>(code));
}

std::optional<Key> pcKeyForKeyCode(int code) {
    for (const KeyCodeEntry& e : keyCodeTable)
        if (e.code == code) return e.key;
    return std::nullopt;
}

}  // namespace platform
