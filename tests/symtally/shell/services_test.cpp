/*
 * Checks the shell's service routines, each on a fresh TestMachine: comma lists in serviceText,
 * range checks, clearing rows, centred messages and alerts, toned reports, the pause, the start-up
 * frame, ending the program, option lists and the key stop. Tests set fields of the shared state
 * st directly, call a routine or RunService with a service number, and read back screen rows, cell
 * attributes, the clock and the event log. Screen calls count rows from 0, while m.row counts them
 * from 1.
 */
#include "symtally/shell/services.h"

#include <gtest/gtest.h>

#include "symtally/shell/start_up.h"
#include "tests/symtally/support/test_machine.h"

namespace symtally {
namespace {

using testing::TestMachine;

// Columns (from 1) where `needle` starts on a screen row, or 0.
int columnOf(const std::string& row, const std::string& needle) {
    auto at = row.find(needle);
    // find gives an offset from 0, so one is added: "ab" in "xxab" is found at 2 and reported as
    // column 3.
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

TEST(ListItems, FirstAndNextWalkTheCommas) {
    TestMachine m;
    auto& st = m.s().st;
    st.serviceText = "Enter Beginning Line No.,5,2";
    RunService(m.s(), service::firstListItem);
    EXPECT_EQ(st.firstItem, "Enter Beginning Line No.");
    // listPos is the first comma's position counted from 1: the first item has 24 characters, so
    // the comma is at offset 24, position 25.
    EXPECT_EQ(st.listPos, 25);
    RunService(m.s(), service::nextListItem);
    EXPECT_EQ(st.listItem, "5");
    // The second comma is at offset 26, so listEnd is 27, and listItem is the text between the two
    // commas.
    EXPECT_EQ(st.listEnd, 27);
    EXPECT_EQ(st.listPos, 25);  // not moved by NextListItem
}

TEST(CheckRange, OrderOfTheTests) {
    TestMachine m;
    auto& st = m.s().st;
    st.rangeLow = 1;
    st.rangeHigh = 3;
    st.resultCode = 1;
    // With the range 1 to 3, a value below it gives 2, one above gives 3, and one inside gives
    // back resultCode, here 1.
    for (auto [value, expected] : {std::pair{0.0f, 2}, {5.0f, 3}, {2.0f, 1}}) {
        st.answerValue = value;
        RunService(m.s(), service::checkRange);
        EXPECT_EQ(st.checkResult, expected) << value;
    }
    st.resultCode = 4;
    st.lastKeyCode = 59;
    st.answerValue = 2;
    RunService(m.s(), service::checkRange);
    EXPECT_EQ(st.checkResult, 4);
}

TEST(ClearRows, FromRow23BlanksOnlyRows23And24) {
    TestMachine m;
    auto& screen = m.pc.screen;
    for (int r = 0; r < 25; ++r) {
        screen.moveCursor(r, 0);
        screen.write(std::string(r < 24 ? 80 : 79, 'x'));  // 80 on the last row would scroll
    }
    // Column 80 of rows 23 and 24 keeps its x, and row 25 is untouched; afterwards clearFromRow
    // holds 25.
    ClearRowsFrom(m.s(), 23);
    EXPECT_EQ(m.row(22), std::string(80, 'x'));
    EXPECT_EQ(m.row(23), std::string(79, ' ') + "x");
    EXPECT_EQ(m.row(24), std::string(79, ' ') + "x");
    EXPECT_EQ(m.row(25), std::string(79, 'x') + " ");
    EXPECT_EQ(m.s().st.clearFromRow, 25);
    ClearRowsFrom(m.s(), 26);  // above 24: nothing, and the field stays
    EXPECT_EQ(m.s().st.clearFromRow, 26);
}

TEST(ShowMessage, CentresTheTextOnItsRow) {
    TestMachine m;
    ShowMessage(m.s(), "7,Cross Reference Options");
    // The number before the first comma picks the row, and the text starts at (80 - length + 1) /
    // 2: 23 characters give column 29.
    EXPECT_EQ(columnOf(m.row(7), "Cross Reference Options"), 29);
    ShowMessage(m.s(), "24,fifteen chars!!");  // 15 characters start in column 33
    EXPECT_EQ(columnOf(m.row(24), "fifteen chars!!"), 33);
    // Only the first comma splits off the row, so later commas stay in the text.
    ShowMessage(m.s(), "11,text, with a comma");
    EXPECT_NE(columnOf(m.row(11), "text, with a comma"), 0);
}

// Old text on the row goes from column 1 up to the message and from the end
// of the message up to column 78; columns 79 and 80 are left as they were.
TEST(ShowMessage, BlanksTheRowUpToColumn78) {
    TestMachine m;
    m.pc.screen.moveCursor(10, 0);
    m.pc.screen.write(std::string(80, 'x'));
    ShowMessage(m.s(), "11,fifteen chars!!");
    // 32 blanks, 15 characters and 31 blanks fill columns 1 to 78.
    EXPECT_EQ(m.row(11), std::string(32, ' ') + "fifteen chars!!" + std::string(31, ' ') + "xx");
    EXPECT_FALSE(m.pc.screen.cursorShown());
    EXPECT_EQ(m.s().st.clearFromRow, 11);
}

TEST(ShowAlert, OnlyTheTextIsInReverseVideo) {
    TestMachine m;
    ShowAlert(m.s(), "24,PLEDGE program not available on system");
    // The 38 characters start at (80 - 38 + 1) / 2 = 21, so cells 20 to 57 from 0 take the alert
    // attribute, their neighbours keep 0x07, and the screen's attribute is 0x07 again afterwards.
    EXPECT_EQ(columnOf(m.row(24), "PLEDGE program"), 21);
    const auto& screen = m.pc.screen;
    EXPECT_EQ(screen.cell(23, 19).attr, 0x07);
    EXPECT_EQ(screen.cell(23, 20).attr, 0x78);
    EXPECT_EQ(screen.cell(23, 57).attr, 0x78);
    EXPECT_EQ(screen.cell(23, 58).attr, 0x07);
    EXPECT_EQ(screen.attribute(), 0x07);
}

TEST(ReportInvalid, BlankAnswerIsCentredThenCleared) {
    TestMachine m;
    m.s().st.answer = " ";
    RunService(m.s(), service::reportInvalid);
    EXPECT_EQ(m.row(24), std::string(80, ' '));  // cleared after the pause
    EXPECT_EQ(m.pc.events().front(), "tone 50 3");
}

// Each report shows the answer and its own text centred on row 24 while its
// tone sounds.
TEST(Reports, TheirTextsWhileTheToneSounds) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {service::reportInvalid, "abc Is Invalid"},
        {service::reportNotInteger, "abc Is Not an Integer Number"},
        {service::reportNotNumeric, "abc Is Not Numeric"},
    };
    for (const Case& c : cases) {
        TestMachine m;
        m.s().st.answer = "abc";
        std::string shown;
        // The sound hook copies row 24 when the tone starts, so the text is checked while it
        // stands, before the report clears it.
        m.pc.sound = [&](int, int) { shown = m.row(24); };
        RunService(m.s(), c.number);
        const int column = (80 - static_cast<int>(std::string(c.text).size()) + 1) / 2;  // halves rounded up
        // For "abc Is Invalid", 14 characters: (80 - 14 + 1) / 2 = 33.
        EXPECT_EQ(columnOf(shown, c.text), column) << c.text;
        EXPECT_EQ(m.s().st.serviceText, std::string("24,") + c.text);
    }
}

TEST(Pause, WaitsTwoToThreeSecondsAndWrapsAtTheMinuteEnd) {
    struct Case {
        const char* start;
        const char* end;
        bool sets;
    } cases[] = {
        {"12-05-1983 10:15:57", "10:15:03", true},
        {"12-05-1983 10:15:20", "10:15:23", false},
    };
    // Started at 10:15:57, the pause ends at 10:15:03 with "settime 10:15:00" as the first event,
    // so the count wraps at the minute's end and the clock is set back to its start; started at
    // :20, it ends at :23 with no such event.
    for (const auto& c : cases) {
        TestMachine m;
        ASSERT_TRUE(platform::Clock::parseStart(c.start, m.pc.clock, true));
        RunService(m.s(), service::pause);
        std::string now = m.pc.clock.time();
        EXPECT_EQ(now, c.end) << c.start;
        bool set = !m.pc.events().empty() && m.pc.events().front() == "settime 10:15:00";
        EXPECT_EQ(set, c.sets) << c.start;
    }
}

TEST(StartUp, HeaderFrameAndTodayDate) {
    TestMachine m;
    ASSERT_TRUE(platform::Clock::parseStart("01-02-2001 09:00:00", m.pc.clock, true));
    StartUp(m.s());
    EXPECT_EQ(m.s().st.todayDate, "01/02/01");
    EXPECT_EQ(m.row(1), std::string(79, '\xDB') + " ");
    std::string row2 = m.row(2);
    // The frame's corners sit at offsets 4 and 74 with 69 fill characters between them, and the
    // same offsets hold its sides on row 3.
    EXPECT_EQ(row2.substr(0, 5), "\xDB\xDB\xDB\xDD\xC9");
    EXPECT_EQ(row2.substr(5, 69), std::string(69, '\xCD'));
    EXPECT_EQ(row2.substr(74, 6), "\xBB\xDE\xDB\xDB\xDB ");
    std::string row3 = m.row(3);
    EXPECT_EQ(columnOf(row3, "Cross Reference"), 34);
    EXPECT_EQ(row3[4], '\xBA');
    EXPECT_EQ(row3[74], '\xBA');
    EXPECT_EQ(m.row(4).substr(4, 1), "\xC8");
    EXPECT_EQ(m.row(6), std::string(80, ' '));
    EXPECT_EQ(m.pc.screen.cursorRow(), 6);
    EXPECT_EQ(m.pc.screen.cursorCol(), 0);
}

TEST(EndProgram, BoxThenPauseThenExit) {
    TestMachine m;
    StartUp(m.s());
    ShowMessage(m.s(), "15,something on the body");
    try {
        // endProgram ends by throwing ProgramEnd with status 0 after blanking the body, drawing
        // the box on rows 10 and 11 from column 32, and leaving the cursor hidden on row 20 from
        // 0.
        RunService(m.s(), service::endProgram);
        FAIL() << "EndProgram returned";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(m.row(15), std::string(80, ' '));
    EXPECT_EQ(m.row(11).substr(31, 19), "\xB3   End Program   \xB3");
    EXPECT_EQ(m.row(10).substr(31, 19), "\xDA" + std::string(17, '\xC4') + "\xBF");
    EXPECT_EQ(m.pc.screen.cursorRow(), 20);
    EXPECT_FALSE(m.pc.screen.cursorShown());
    EXPECT_EQ(m.pc.events().back(), "exit 0");
}

TEST(ShowOptionList, EntriesEndInColumn60) {
    TestMachine m;
    auto& st = m.s().st;
    st.listWidth = 44;
    st.listTop = 9;
    st.optionText[2] = "100";
    st.serviceText = "Program Name Extension,4,Beginning Program Line No,5,Ending Program Line No,5,";
    RunService(m.s(), service::showOptionList);
    // Each entry of a 44-wide list starts at column 18, on row listTop plus its number less one;
    // the trailing comma adds no fourth entry.
    EXPECT_EQ(m.row(9).substr(17, 27), "  1. Program Name Extension");  // from column 18
    // Fields end at column 60: width 4 gives "[....]" at 55, and width 5 gives "[.....]" at 54;
    // the set optionText[2] is shown for the second entry instead, "100" at column 58.
    EXPECT_EQ(columnOf(m.row(9), "[....]"), 55);
    EXPECT_EQ(columnOf(m.row(10), "100"), 58);
    EXPECT_EQ(columnOf(m.row(11), "[.....]"), 54);
    EXPECT_EQ(m.row(12), std::string(80, ' '));

    // A new value leaves no trace of the bracketed dots.
    st.answer = ".S";
    st.optionIndex = 1;
    RunService(m.s(), service::updateOption);
    EXPECT_EQ(m.row(9).substr(54, 26), std::string(4, ' ') + ".S" + std::string(20, ' '));
}

TEST(ShowOptionList, EmptyListWritesNothing) {
    TestMachine m;
    m.s().st.listTop = 9;
    m.s().st.serviceText = "";
    RunService(m.s(), service::showOptionList);
    EXPECT_EQ(m.row(9), std::string(80, ' '));
}

TEST(KeyStop, AWaitingKeyStopsTheProgram) {
    TestMachine m;
    KeyStop(m.s());  // nothing waiting: returns
    // The key is pressed as already waiting, so KeyStop throws ProgramEnd and logs a "stop" event.
    m.keys.press(platform::Key::character('x'), true);
    EXPECT_THROW(KeyStop(m.s()), platform::ProgramEnd);
    EXPECT_NE(std::find(m.pc.events().begin(), m.pc.events().end(), "stop"), m.pc.events().end());
}

}  // namespace
}  // namespace symtally
