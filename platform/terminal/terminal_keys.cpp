// The PC keys of the terminal backend, as two tables: the key codes that
// ncurses reports from the terminal's own description, and the escape
// sequences that the common terminals send whatever their description says
// (xterm and its kin, tmux and screen, rxvt, the Linux console). The
// terminal backend binds every sequence of the second table, so that a key
// is known in all its forms under any TERM.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include "terminal/terminal_keys.h"

#include <curses.h>

#include "pc/cp437.h"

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
    {KEY_F(1), Key::scan(scan::f(1))},          {KEY_F(2), Key::scan(scan::f(2))},
    {KEY_F(3), Key::scan(scan::f(3))},          {KEY_F(4), Key::scan(scan::f(4))},
    {KEY_F(5), Key::scan(scan::f(5))},          {KEY_F(6), Key::scan(scan::f(6))},
    {KEY_F(7), Key::scan(scan::f(7))},          {KEY_F(8), Key::scan(scan::f(8))},
    {KEY_F(9), Key::scan(scan::f(9))},          {KEY_F(10), Key::scan(scan::f(10))},
    {KEY_F(13), Key::scan(scan::shiftF(1))},    {KEY_F(14), Key::scan(scan::shiftF(2))},
    {KEY_F(15), Key::scan(scan::shiftF(3))},    {KEY_F(16), Key::scan(scan::shiftF(4))},
    {KEY_F(17), Key::scan(scan::shiftF(5))},    {KEY_F(18), Key::scan(scan::shiftF(6))},
    {KEY_F(19), Key::scan(scan::shiftF(7))},    {KEY_F(20), Key::scan(scan::shiftF(8))},
    {KEY_F(21), Key::scan(scan::shiftF(9))},    {KEY_F(22), Key::scan(scan::shiftF(10))},
    {KEY_F(25), Key::scan(scan::ctrlF(1))},     {KEY_F(26), Key::scan(scan::ctrlF(2))},
    {KEY_F(27), Key::scan(scan::ctrlF(3))},     {KEY_F(28), Key::scan(scan::ctrlF(4))},
    {KEY_F(29), Key::scan(scan::ctrlF(5))},     {KEY_F(30), Key::scan(scan::ctrlF(6))},
    {KEY_F(31), Key::scan(scan::ctrlF(7))},     {KEY_F(32), Key::scan(scan::ctrlF(8))},
    {KEY_F(33), Key::scan(scan::ctrlF(9))},     {KEY_F(34), Key::scan(scan::ctrlF(10))},
    {KEY_UP, Key::scan(scan::up)},              {KEY_DOWN, Key::scan(scan::down)},
    {KEY_LEFT, Key::scan(scan::left)},          {KEY_RIGHT, Key::scan(scan::right)},
    {KEY_HOME, Key::scan(scan::home)},          {KEY_END, Key::scan(scan::end)},
    {KEY_PPAGE, Key::scan(scan::pgUp)},         {KEY_NPAGE, Key::scan(scan::pgDn)},
    {KEY_IC, Key::scan(scan::ins)},             {KEY_DC, Key::scan(scan::del)},
    {KEY_BTAB, Key::scan(scan::shiftTab)},      {KEY_A1, Key::scan(scan::home)},
    {KEY_A3, Key::scan(scan::pgUp)},            {KEY_C1, Key::scan(scan::end)},
    {KEY_C3, Key::scan(scan::pgDn)},            {KEY_SLEFT, Key::scan(scan::left)},
    {KEY_SRIGHT, Key::scan(scan::right)},       {KEY_SHOME, Key::scan(scan::home)},
    {KEY_SEND, Key::scan(scan::end)},           {KEY_ENTER, Key::character(ascii::enter)},
    {KEY_BACKSPACE, Key::character(ascii::backspace)},
};

}  // namespace

// Each key in the forms the common terminals send. Sequences that mean
// different keys on different terminals (rxvt's ESC [ 23 ~ is Shift+F1,
// xterm's is F11) are left to the terminal's description.
const KeySequence keySequences[] = {
    // Cursor keys: normal and application mode.
    {"\x1b[A", scan::up}, {"\x1b[B", scan::down}, {"\x1b[C", scan::right}, {"\x1b[D", scan::left},
    {"\x1bOA", scan::up}, {"\x1bOB", scan::down}, {"\x1bOC", scan::right}, {"\x1bOD", scan::left},
    // Home and End: xterm normal and application mode, the VT220 forms that
    // tmux, screen and the Linux console send, rxvt's.
    {"\x1b[H", scan::home}, {"\x1bOH", scan::home}, {"\x1b[1~", scan::home}, {"\x1b[7~", scan::home},
    {"\x1b[F", scan::end},  {"\x1bOF", scan::end},  {"\x1b[4~", scan::end},  {"\x1b[8~", scan::end},
    {"\x1b[2~", scan::ins}, {"\x1b[3~", scan::del}, {"\x1b[5~", scan::pgUp}, {"\x1b[6~", scan::pgDn},
    {"\x1b[Z", scan::shiftTab},
    // F1 to F4: xterm, tmux and screen; rxvt and old xterm; the Linux console.
    {"\x1bOP", scan::f(1)},   {"\x1bOQ", scan::f(2)},   {"\x1bOR", scan::f(3)},   {"\x1bOS", scan::f(4)},
    {"\x1b[11~", scan::f(1)}, {"\x1b[12~", scan::f(2)}, {"\x1b[13~", scan::f(3)}, {"\x1b[14~", scan::f(4)},
    {"\x1b[[A", scan::f(1)},  {"\x1b[[B", scan::f(2)},  {"\x1b[[C", scan::f(3)},  {"\x1b[[D", scan::f(4)},
    // F5 to F10: one form everywhere but F5 on the Linux console.
    {"\x1b[15~", scan::f(5)}, {"\x1b[[E", scan::f(5)},  {"\x1b[17~", scan::f(6)}, {"\x1b[18~", scan::f(7)},
    {"\x1b[19~", scan::f(8)}, {"\x1b[20~", scan::f(9)}, {"\x1b[21~", scan::f(10)},
    // Shift+F1 to F10 and Ctrl+F1 to F10 as xterm sends them.
    {"\x1b[1;2P", scan::shiftF(1)},  {"\x1b[1;2Q", scan::shiftF(2)},  {"\x1b[1;2R", scan::shiftF(3)},
    {"\x1b[1;2S", scan::shiftF(4)},  {"\x1b[15;2~", scan::shiftF(5)}, {"\x1b[17;2~", scan::shiftF(6)},
    {"\x1b[18;2~", scan::shiftF(7)}, {"\x1b[19;2~", scan::shiftF(8)}, {"\x1b[20;2~", scan::shiftF(9)},
    {"\x1b[21;2~", scan::shiftF(10)},
    {"\x1b[1;5P", scan::ctrlF(1)},   {"\x1b[1;5Q", scan::ctrlF(2)},   {"\x1b[1;5R", scan::ctrlF(3)},
    {"\x1b[1;5S", scan::ctrlF(4)},   {"\x1b[15;5~", scan::ctrlF(5)},  {"\x1b[17;5~", scan::ctrlF(6)},
    {"\x1b[18;5~", scan::ctrlF(7)},  {"\x1b[19;5~", scan::ctrlF(8)},  {"\x1b[20;5~", scan::ctrlF(9)},
    {"\x1b[21;5~", scan::ctrlF(10)},
    // Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+PgDn, Ctrl+Home, Ctrl+PgUp: xterm,
    // then rxvt.
    {"\x1b[1;5D", scan::ctrlLeft}, {"\x1b[1;5C", scan::ctrlRight}, {"\x1b[1;5F", scan::ctrlEnd},
    {"\x1b[4;5~", scan::ctrlEnd},  {"\x1b[6;5~", scan::ctrlPgDn},  {"\x1b[1;5H", scan::ctrlHome},
    {"\x1b[5;5~", scan::ctrlPgUp},
    {"\x1bOd", scan::ctrlLeft},    {"\x1bOc", scan::ctrlRight},    {"\x1b[8^", scan::ctrlEnd},
    {"\x1b[6^", scan::ctrlPgDn},   {"\x1b[7^", scan::ctrlHome},    {"\x1b[5^", scan::ctrlPgUp},
};
const int keySequenceCount = sizeof keySequences / sizeof keySequences[0];

std::optional<Key> pcKeyForCharacter(char32_t ch) {
    if (ch == ascii::del) return Key::character(ascii::backspace);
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
