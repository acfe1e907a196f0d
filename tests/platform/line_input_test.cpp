/*
 * Exercises lineInput, which reads keys from the Pc's keyboard until Enter, echoes them on
 * pc.screen at the cursor and returns the line without the Enter. Each test queues keys on a
 * HeadlessKeyboard, calls lineInput, then checks the returned text, the echoed rows, the cursor
 * and pc.events(), where a refused key leaves a "beep". The second argument is a buffer size that
 * counts the Enter, so a size of 4 keeps at most three characters.
 */
#include "pc/line_input.h"

#include <gtest/gtest.h>

#include "headless/headless_keyboard.h"
#include "pc/pc.h"

namespace platform {
namespace {

struct LineInputTest : ::testing::Test {
    HeadlessKeyboard keys;
    Pc pc{keys};
    LineInputTest() { Clock::parseStart("12-05-1983 10:15:20", pc.clock, true); }
    std::string row(int r) const { return pc.screen.rowText(r); }
    // Counts only the "beep" entries, since other events such as "stop" can be recorded too.
    int beeps() const {
        int n = 0;
        for (const auto& e : pc.events()) n += e == "beep";
        return n;
    }
};

// rowText gives a whole row of TextScreen::cols characters, so expected text is filled out with
// blanks to the same width.
std::string padded(std::string text) {
    text.resize(TextScreen::cols, ' ');
    return text;
}

TEST_F(LineInputTest, EchoesAndEndsWithACarriageReturnOnly) {
    pc.screen.moveCursor(24, 0);
    pc.screen.write(" ENTER FILE NUMBER: ");
    keys.type("12\r");
    EXPECT_EQ(lineInput(pc, 4), "12");
    EXPECT_EQ(row(24), padded(" ENTER FILE NUMBER: 12"));
    EXPECT_EQ(pc.screen.cursorRow(), 24);  // no line feed
    EXPECT_EQ(pc.screen.cursorCol(), 0);
    EXPECT_TRUE(pc.events().empty());
}

TEST_F(LineInputTest, AKeyBeyondTheBufferIsRefusedWithTheBeep) {
    keys.type("1234\r");
    // With size 4, "1", "2" and "3" fill the three places; "4" is refused with one beep and is not
    // echoed, and Enter still ends the line.
    EXPECT_EQ(lineInput(pc, 4), "123");
    EXPECT_EQ(row(0), padded("123"));
    EXPECT_EQ(beeps(), 1);
    // A buffer of one byte holds only the Enter.
    keys.type("x\r");
    EXPECT_EQ(lineInput(pc, 1), "");
    EXPECT_EQ(beeps(), 2);
}

TEST_F(LineInputTest, BackspaceAndEscTakeCharactersBack) {
    const struct {
        std::vector<Key> keys;
        std::string line;
        std::string screen;
        int beeps;
    } cases[] = {
        {{Key::character('1'), Key::character('2'), Key::character(8), Key::character('5')}, "15", "15", 0},
        {{Key::character(8), Key::character('7')}, "7", "7", 0},  // nothing to take back
        {{Key::character('1'), Key::character('2'), Key::character('3'), Key::character(27), Key::character('9')},
         "9", "9", 0},
        // Once the buffer is full, Backspace makes room again.
        {{Key::character('1'), Key::character('2'), Key::character('3'), Key::character('4'), Key::character(8),
          Key::character('5')},
         "125", "125", 1},
        // Extended keys do nothing.
        {{Key::scan(scan::left), Key::character('4'), Key::scan(scan::f1), Key::scan(scan::del)}, "4", "4", 0},
    };
    // A fresh keyboard and Pc per case keep row 0 and the events empty, so every event counted is
    // a beep. In the fourth case "4" is refused once "123" is full, Backspace drops "3" and "5"
    // fits again, giving "125".
    for (const auto& c : cases) {
        HeadlessKeyboard k;
        Pc fresh{k};
        for (Key key : c.keys) k.press(key);
        k.press(Key::character('\r'));
        EXPECT_EQ(lineInput(fresh, 4), c.line);
        EXPECT_EQ(fresh.screen.rowText(0), padded(c.screen));
        EXPECT_EQ(static_cast<int>(fresh.events().size()), c.beeps);
    }
}

TEST_F(LineInputTest, ControlKeysShowAsCaretAndLetter) {
    pc.screen.moveCursor(0, 3);
    keys.type("A\x01\tB\r");
    EXPECT_EQ(lineInput(pc, 15), "A\x01\tB");
    // Echo starts at column 3: A at 3, ^A at 4 and 5, the Tab's blanks at 6 and 7, B at 8; the
    // returned line keeps the raw codes.
    EXPECT_EQ(row(0), padded("   A^A  B"));  // the Tab goes on to column 8

    pc.screen.moveCursor(1, 3);
    keys.type("A\x01\t");
    keys.press(Key::character(8));  // the blanks of the Tab at once
    keys.press(Key::character(8));  // and the "^A" as one character
    keys.type("C\r");
    EXPECT_EQ(lineInput(pc, 15), "AC");
    EXPECT_EQ(row(1), padded("   AC"));
}

// A lands at column 78, B at 79 and C wraps to row 6; Esc blanks all three cells across both rows
// and brings the cursor back to row 5.
TEST_F(LineInputTest, TakingBackCrossesARowEnd) {
    pc.screen.moveCursor(5, 78);
    keys.type("ABC");
    keys.press(Key::character(27));
    keys.type("\r");
    EXPECT_EQ(lineInput(pc, 15), "");
    EXPECT_EQ(row(5), padded(""));
    EXPECT_EQ(row(6), padded(""));
    EXPECT_EQ(pc.screen.cursorRow(), 5);
}

// The "2" and Enter after Ctrl+C are never read: lineInput throws ProgramEnd with Pc::stopStatus
// after echoing "^C".
TEST_F(LineInputTest, CtrlCStopsTheProgram) {
    keys.type("1\x03" "2\r");
    try {
        lineInput(pc, 4);
        FAIL() << "line input went on after Ctrl+C";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, Pc::stopStatus);
    }
    EXPECT_EQ(row(0).substr(0, 3), "1^C");
    ASSERT_FALSE(pc.events().empty());
    EXPECT_EQ(pc.events().front(), "stop");
}

}  // namespace
}  // namespace platform
