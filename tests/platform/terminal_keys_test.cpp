/*
 * Checks the translation of curses input into PC keys. Curses key codes become scan-code keys or
 * character keys, and Unicode characters become code page 437 bytes. Anything with no PC
 * counterpart gives an empty optional.
 */
#define NCURSES_NOMACROS
// Both defines come before every include, so curses.h sees them however it is reached.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalKeys, KeyCodesBecomePcKeys) {
    const struct {
        int code;
        Key key;
    } cases[] = {
        {KEY_F(1), Key::scan(59)},      {KEY_F(10), Key::scan(68)},  {KEY_UP, Key::scan(72)},
        {KEY_DOWN, Key::scan(80)},      {KEY_LEFT, Key::scan(75)},   {KEY_RIGHT, Key::scan(77)},
        {KEY_HOME, Key::scan(71)},      {KEY_END, Key::scan(79)},    {KEY_PPAGE, Key::scan(73)},
        {KEY_NPAGE, Key::scan(81)},     {KEY_IC, Key::scan(82)},     {KEY_DC, Key::scan(83)},
        {KEY_BTAB, Key::scan(15)},      {KEY_F(13), Key::scan(84)},  {KEY_ENTER, Key::character(13)},
        {KEY_BACKSPACE, Key::character(8)},
    };
    // Streaming c.code after the check makes a mismatch name the curses code of the failing row.
    for (const auto& c : cases) EXPECT_EQ(pcKeyForKeyCode(c.code), c.key) << c.code;
    // F11 and the mouse event have no PC key in this translation, so the optional stays empty.
    EXPECT_FALSE(pcKeyForKeyCode(KEY_F(11)).has_value());
    EXPECT_FALSE(pcKeyForKeyCode(KEY_MOUSE).has_value());
}

TEST(TerminalKeys, CharactersBecomeCodePage437) {
    EXPECT_EQ(pcKeyForCharacter(U'a'), Key::character('a'));
    EXPECT_EQ(pcKeyForCharacter(3), Key::character(3));      // Ctrl+C, raw
    EXPECT_EQ(pcKeyForCharacter(13), Key::character(13));
    EXPECT_EQ(pcKeyForCharacter(127), Key::character(8));    // Backspace
    // Characters above ASCII go through code page 437. For example, é becomes 0x82 and ╔ becomes
    // 0xC9, while € has no byte there and yields nothing.
    EXPECT_EQ(pcKeyForCharacter(U'é'), Key::character(0x82));
    EXPECT_EQ(pcKeyForCharacter(U'╔'), Key::character(0xC9));
    EXPECT_FALSE(pcKeyForCharacter(U'€').has_value());
}

}  // namespace
}  // namespace platform
