/*
 * Tests the text forms of a TextScreen: screenFileText gives the rows as UTF-8, a line with the
 * one-based cursor position and whether it shows, then one row of attribute digits per screen row,
 * two per cell. screenRowsText gives only the rows up to the last one with something on it,
 * trailing blanks cut. eventsFileText writes one event per line.
 */
#include "headless/screen_file.h"

#include <gtest/gtest.h>

#include "headless/events_file.h"

namespace platform {
namespace {

std::string blanks(int n) { return std::string(n, ' '); }

TEST(ScreenFile, RowsCursorAndAttributes) {
    TextScreen s;
    s.write("A\xC9\xCD\xBB");  // scrolled off below
    s.moveCursor(1, 78);
    s.setAttribute(TextScreen::reverse);
    s.write(std::string("\x00\x01", 2));  // NUL shows as a blank; 1 is the face
    s.setAttribute(TextScreen::normal);
    s.moveCursor(24, 79);
    // Writing at the last cell wraps and scrolls, so "z" ends on row 23, column 79, the two
    // reverse cells move to row 0 and the first write leaves the screen.
    s.put('z');  // wraps and scrolls: everything moves up one row
    s.moveCursor(3, 4);
    s.showCursor(false);

    std::string expected;
    expected += blanks(78) + " \u263A\n";
    for (int row = 1; row < 23; ++row) expected += blanks(80) + "\n";
    expected += blanks(79) + "z\n";
    expected += blanks(80) + "\n";
    // Cursor (3, 4) is written one-based as "4 5".
    expected += "cursor 4 5 hidden\n";
    std::string normalRow;
    for (int i = 0; i < 80; ++i) normalRow += "07";
    // The first 156 digits are the 78 normal cells of row 0, followed by the two reverse cells.
    expected += normalRow.substr(0, 156) + "7878\n";
    for (int row = 1; row < 25; ++row) expected += normalRow + "\n";
    EXPECT_EQ(screenFileText(s), expected);
}

TEST(ScreenFile, ShownCursorAndGlyphsOfTheTopRow) {
    TextScreen s;
    s.write("A\xC9\xCD\xBB\xB0 \xFA");
    std::string text = screenFileText(s);
    EXPECT_EQ(text.substr(0, text.find('\n')), "A╔═╗░ ·" + blanks(73));
    // Seven glyphs leave the cursor at column 7, written as 8.
    EXPECT_NE(text.find("\ncursor 1 8 shown\n"), std::string::npos);
}

TEST(ScreenFile, LastScreenTextDropsTrailingBlanks) {
    TextScreen s;
    s.moveCursor(1, 2);
    s.write("hi  ");
    s.moveCursor(3, 0);
    s.write("\xC4");
    EXPECT_EQ(screenRowsText(s), "\n  hi\n\n─\n");
    // An empty screen has no last row with anything on it, so the text is empty.
    EXPECT_EQ(screenRowsText(TextScreen{}), "");
}

TEST(EventsFile, OneLineEach) {
    EXPECT_EQ(eventsFileText({"tone 50 3", "beep", "exit 0"}), "tone 50 3\nbeep\nexit 0\n");
    EXPECT_EQ(eventsFileText({}), "");
}

}  // namespace
}  // namespace platform
