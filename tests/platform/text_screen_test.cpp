/*
 * Tests the 80 by 25 text screen model. Each cell holds a character and an attribute, and the
 * cursor has a clamped position, a shape and a visibility. write and put store every byte as a
 * glyph, wrap after column 79 and scroll once the last cell is written, while teletype obeys CR,
 * LF, bell and NUL. blank, clear and scrollUp edit whole regions, and version must grow with every
 * change.
 */
#include "pc/text_screen.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// rowText always gives a full row of 80 characters, so expected text is padded with blanks to
// match.
std::string padded(std::string text) {
    text.resize(TextScreen::cols, ' ');
    return text;
}

TEST(TextScreen, StartsBlankWithTheUnderlineCursorAtTheTop) {
    TextScreen s;
    for (int r = 0; r < TextScreen::rows; ++r) EXPECT_EQ(s.rowText(r), padded(""));
    EXPECT_EQ(s.cell(24, 79).attr, TextScreen::normal);
    EXPECT_EQ(s.cursorRow(), 0);
    EXPECT_EQ(s.cursorCol(), 0);
    EXPECT_TRUE(s.cursorShown());
    EXPECT_EQ(s.cursorFirstLine(), 11);
    EXPECT_EQ(s.cursorLastLine(), 12);
}

TEST(TextScreen, PutWritesInTheAttributeAndWrapsAfterColumn79) {
    TextScreen s;
    s.moveCursor(3, 78);
    s.setAttribute(TextScreen::reverse);
    s.write("XYZ");
    EXPECT_EQ(s.cell(3, 78).ch, 'X');
    EXPECT_EQ(s.cell(3, 79).ch, 'Y');
    // From (3,78), X and Y fill the row's last two cells and Z wraps to (4,0).
    EXPECT_EQ(s.cell(4, 0).ch, 'Z');
    EXPECT_EQ(s.cell(4, 0).attr, TextScreen::reverse);
    // The attribute applies only to cells actually written.
    EXPECT_EQ(s.cell(4, 1).attr, TextScreen::normal);
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorCol(), 1);
}

TEST(TextScreen, EveryByteIsACharacterForPut) {
    TextScreen s;
    s.write(std::string("\0\a\r\n\x1a", 5));
    EXPECT_EQ(s.rowText(0).substr(0, 5), std::string("\0\a\r\n\x1a", 5));
    EXPECT_EQ(s.cursorCol(), 5);
}

TEST(TextScreen, WritingTheLastCellScrollsTheScreenUp) {
    TextScreen s;
    s.write("top");
    s.moveCursor(24, 0);
    s.write("bottom");
    s.moveCursor(24, 79);
    s.setAttribute(TextScreen::reverse);
    s.put('!');
    EXPECT_EQ(s.rowText(0), padded(""));  // "top" has gone up and out
    EXPECT_EQ(s.rowText(23).substr(0, 6), "bottom");
    EXPECT_EQ(s.cell(23, 79).ch, '!');
    EXPECT_EQ(s.rowText(24), padded(""));
    // After the write at (24,79) the screen scrolls one row, so '!' is found at (23,79) and the
    // new bottom row is blank and plain.
    EXPECT_EQ(s.cell(24, 0).attr, TextScreen::normal);  // the new row is plain
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorCol(), 0);
}

TEST(TextScreen, NewLineGoesToColumn0BelowAndScrollsAtTheBottom) {
    TextScreen s;
    s.write("one");
    s.newLine();
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorCol(), 0);
    s.moveCursor(24, 10);
    s.newLine();
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.rowText(0), padded(""));  // "one" scrolled off
}

TEST(TextScreen, TeletypeHandlesCrLfBellAndNul) {
    TextScreen s;
    s.teletype(std::string("\r\n\n ERROR.\0X\a\r\n PRESS", 21));
    EXPECT_EQ(s.rowText(0), padded(""));
    // CR LF LF reach row 2. The NUL leaves a blank cell between ERROR. and X, and the bell writes
    // nothing.
    EXPECT_EQ(s.rowText(2), padded(" ERROR. X"));
    EXPECT_EQ(s.rowText(3), padded(" PRESS"));
    EXPECT_EQ(s.cursorRow(), 3);
    // The final CRLF moves to row 3, and the 6 characters of " PRESS" leave the cursor at column
    // 6.
    EXPECT_EQ(s.cursorCol(), 6);
    // CR goes back to column 0 of the row and overwrites.
    s.teletype("\rAB");
    EXPECT_EQ(s.rowText(3), padded("ABRESS"));
}

TEST(TextScreen, TeletypeLineFeedAtTheBottomScrollsAndKeepsTheColumn) {
    TextScreen s;
    s.teletype("first");
    s.moveCursor(24, 5);
    s.teletype("\nX");
    EXPECT_EQ(s.rowText(0), padded(""));
    // LF at the bottom scrolls but keeps column 5, so LF alone never returns to column 0.
    EXPECT_EQ(s.cell(24, 5).ch, 'X');
}

TEST(TextScreen, TeletypeOf1280CharactersFills16Rows) {
    // A long run breaks at column 80 as a teletype breaks it.
    TextScreen s;
    s.moveCursor(2, 0);
    s.teletype(std::string(1280, '.'));
    // 1280 is 16 rows of 80, so starting at row 2 the dots fill rows 2 to 17.
    EXPECT_EQ(s.rowText(17), std::string(80, '.'));
    EXPECT_EQ(s.rowText(18), padded(""));
    // The cursor wraps to (18,0) without any scroll.
    EXPECT_EQ(s.cursorRow(), 18);
    EXPECT_EQ(s.cursorCol(), 0);
}

TEST(TextScreen, BlankIgnoresWhatLiesOutsideAndKeepsTheCursor) {
    TextScreen s;
    s.setAttribute(TextScreen::reverse);
    for (int r = 0; r < 3; ++r) {
        s.moveCursor(r, 0);
        s.write(std::string(80, '#'));
    }
    s.moveCursor(7, 7);
    // blank clips columns to 0 through 79 and ignores rows outside the screen. Thus (1,-5,3)
    // blanks columns 0 to 3, and (2,78,200) blanks columns 78 and 79.
    s.blank(1, -5, 3);
    s.blank(2, 78, 200);
    s.blank(-1, 0, 79);
    s.blank(25, 0, 79);
    s.blank(0, 10, 5);  // empty range
    EXPECT_EQ(s.rowText(0), std::string(80, '#'));
    EXPECT_EQ(s.rowText(1), "    " + std::string(76, '#'));
    EXPECT_EQ(s.rowText(2), std::string(78, '#') + "  ");
    // Blanked cells take the normal attribute, not the current one.
    EXPECT_EQ(s.cell(1, 0).attr, TextScreen::normal);
    EXPECT_EQ(s.cell(1, 4).attr, TextScreen::reverse);
    EXPECT_EQ(s.cursorRow(), 7);
    EXPECT_EQ(s.cursorCol(), 7);
}

TEST(TextScreen, CursorClampsAndOutsideCellsReadAsBlanks) {
    TextScreen s;
    // The row and column are clamped separately into 0 to 24 and 0 to 79.
    s.moveCursor(-3, 200);
    EXPECT_EQ(s.cursorRow(), 0);
    EXPECT_EQ(s.cursorCol(), 79);
    s.moveCursor(99, -1);
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorCol(), 0);
    EXPECT_EQ(s.cell(25, 0).ch, ' ');
    EXPECT_EQ(s.cell(0, -1).ch, ' ');
    // Out-of-range cells and rows read as blanks instead of failing.
    EXPECT_EQ(s.rowText(-1), padded(""));
}

TEST(TextScreen, ClearKeepsAttributeAndCursorLook) {
    TextScreen s;
    s.setAttribute(TextScreen::reverse);
    s.showCursor(false);
    s.setCursorShape(0, 13);
    s.moveCursor(10, 10);
    s.write("text");
    s.clear();
    EXPECT_EQ(s.rowText(10), padded(""));
    // clear blanks every cell with the normal attribute and homes the cursor. It keeps the current
    // attribute, cursor visibility and cursor shape.
    EXPECT_EQ(s.cell(10, 10).attr, TextScreen::normal);
    EXPECT_EQ(s.cursorRow(), 0);
    EXPECT_EQ(s.cursorCol(), 0);
    EXPECT_EQ(s.attribute(), TextScreen::reverse);
    EXPECT_FALSE(s.cursorShown());
    EXPECT_EQ(s.cursorFirstLine(), 0);
    EXPECT_EQ(s.cursorLastLine(), 13);
}

// version must rise on each mutating call, even a cursor move or a lone CR. The changed lambda
// records the new value so every step is judged on its own.
TEST(TextScreen, VersionGrowsWithEveryChange) {
    TextScreen s;
    auto v = s.version();
    auto changed = [&] {
        const bool grew = s.version() > v;
        v = s.version();
        return grew;
    };
    s.put('a');
    EXPECT_TRUE(changed());
    s.moveCursor(5, 5);
    EXPECT_TRUE(changed());
    s.teletype('\r');
    EXPECT_TRUE(changed());
    s.showCursor(false);
    EXPECT_TRUE(changed());
    s.blank(0, 0, 79);
    EXPECT_TRUE(changed());
    s.scrollUp();
    EXPECT_TRUE(changed());
    s.clear();
    EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace platform
