// The error trap's decisions for each failure code and place: the drive
// search, the form feeds that are skipped or sent again, and the last resort.
#include <gtest/gtest.h>

#include "symtally/shell/error_trap.h"
#include "tests/symtally/shell/engine_machine.h"

namespace symtally::testing {
namespace {

// Joins rows 1 to 25, one per line, so a test can find text on any row.
std::string screenText(const TestMachine& m) {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += m.row(row) + "\n";
    return text;
}

// For both opens, fileNotFound moves dataDrive one drive on and returns resume so the open is
// tried again there; the search prints nothing and raises no event.
TEST(ErrorTrap, DriveSearchMovesFromAToD) {
    ShellEngineMachine m;
    for (int place : {place::openOptions, place::openWords}) {
        m.s().st.dataDrive = "A:";
        for (const char* next : {"B:", "C:", "D:"}) {
            EXPECT_EQ(ErrorTrap(m.s(), failure::fileNotFound, place), TrapDecision::resume);
            EXPECT_EQ(m.s().st.dataDrive, next);
        }
    }
    EXPECT_EQ(m.printed(), "");
    EXPECT_TRUE(m.pc.events().empty());
}

TEST(ErrorTrap, OptionsFileOnNoDriveEndsWithTheAlert) {
    ShellEngineMachine m;
    m.s().st.dataDrive = "D:";
    m.pc.screen.moveCursor(3, 7);
    EXPECT_THROW(ErrorTrap(m.s(), failure::fileNotFound, place::openOptions), platform::ProgramEnd);
    const std::string alert = "TALLYOPT File not Found on Drive A B C or D";
    ASSERT_EQ(alert.size(), 43u);
    EXPECT_EQ(m.row(24).substr(18, 43), alert);  // columns 19 to 61
    // The alert is in reverse video from its first cell, 0-based column 18, and the cell just
    // after it, column 61, stays normal.
    EXPECT_EQ(m.pc.screen.cell(23, 18).attr, platform::TextScreen::reverse);
    EXPECT_EQ(m.pc.screen.cell(23, 61).attr, platform::TextScreen::normal);
    // The cursor is then parked at row 14, column 0, and hidden, whatever its place before.
    EXPECT_EQ(m.pc.screen.cursorRow(), 14);
    EXPECT_EQ(m.pc.screen.cursorCol(), 0);
    EXPECT_FALSE(m.pc.screen.cursorShown());
    EXPECT_EQ(m.pc.events().back(), "exit 1");
}

// A time-out at a page or between-program form feed returns skip, so that feed is lost. At the
// final form feed it returns resume, so the feed is sent again.
TEST(ErrorTrap, PrinterTimeOutsAtFormFeeds) {
    ShellEngineMachine m;
    EXPECT_EQ(ErrorTrap(m.s(), failure::deviceTimeOut, place::pageFormFeed), TrapDecision::skip);
    EXPECT_EQ(ErrorTrap(m.s(), failure::deviceTimeOut, place::formFeed), TrapDecision::skip);
    EXPECT_EQ(ErrorTrap(m.s(), failure::deviceTimeOut, place::finalFormFeed), TrapDecision::resume);
    EXPECT_TRUE(m.pc.events().empty());
}

TEST(ErrorTrap, EverythingElseStopsWithCodeAndPlace) {
    struct Case {
        int code, place;
        std::string shown;
    };
    const Case cases[] = {
        {failure::fileNotFound, place::readOptions, "ERR=  53   ERL=  2 "},
        {failure::fileNotFound, place::saveOptions, "ERR=  53   ERL=  3 "},
        {failure::deviceTimeOut, place::printListingLine, "ERR=  24   ERL=  10 "},
        {failure::deviceTimeOut, place::openWords, "ERR=  24   ERL=  4 "},
        {64, place::openWords, "ERR=  64   ERL=  4 "},           // a name that names no file
        {76, place::openOptions, "ERR=  76   ERL=  1 "},          // a drive that cannot be read
        {57, place::finalFormFeed, "ERR=  57   ERL=  14 "},       // a print file that cannot be written
        {62, place::readSource, "ERR=  62   ERL=  7 "},
        {failure::tableFull, place::addReference, "ERR=  7   ERL=  16 "},
    };
    // Each case is a code and place with no other handling; the report gives the code after ERR=
    // and the place after ERL=.
    for (const Case& c : cases) {
        ShellEngineMachine m;
        m.s().st.dataDrive = "A:";
        // From column 0 of 0-based row 4 the report starts on that same row, which row(5) reads.
        m.pc.screen.moveCursor(4, 0);
        try {
            ErrorTrap(m.s(), c.code, c.place);
            ADD_FAILURE() << "returned for " << c.shown;
        } catch (const platform::ProgramEnd& end) {
            // The last resort ends with the stop status, after exactly a stop event and an exit 1
            // event.
            EXPECT_EQ(end.status, platform::Pc::stopStatus);
        }
        EXPECT_EQ(m.row(5).substr(0, c.shown.size() + 1), c.shown + " ");
        EXPECT_EQ(m.s().st.dataDrive, "A:") << "only code 53 moves the search on";
        EXPECT_EQ(m.pc.events(), (std::vector<std::string>{"stop", "exit 1"}));
        EXPECT_EQ(m.printed(), "");
    }
}

TEST(ErrorTrap, LastResortNeverWritesOffTheRow) {
    ShellEngineMachine m;
    m.pc.screen.moveCursor(10, 78);  // where a progress message leaves it
    EXPECT_THROW(ErrorTrap(m.s(), 57, place::printTitleBlock), platform::ProgramEnd);
    // From column 78 the report starts at column 0 of the next row, 0-based 11, rather than
    // running on past the edge.
    EXPECT_EQ(m.row(12).substr(0, 19), "ERR=  57   ERL=  8 ");
    EXPECT_NE(screenText(m).find("Break"), std::string::npos);
}

TEST(ErrorTrap, NotFoundNoticeIsPrintedForTheSourceProgram) {
    ShellEngineMachine m;
    // A missing source program is not fatal: a notice naming it is printed, and nextEntry sends
    // the run on to the next program.
    EXPECT_EQ(ErrorTrap(m.s(), failure::fileNotFound, place::openSource, "PROG.BAS"), TrapDecision::nextEntry);
    const std::string bangs(79, '!');
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += "\r\n";
    expected += bangs + "\r\nProgram = PROG.BAS Not Found\r\n" + bangs + "\r\n";
    EXPECT_EQ(m.printed(), expected);
    // Ready for the next one.
    EXPECT_EQ(ErrorTrap(m.s(), failure::fileNotFound, place::openSource, "OTHER"), TrapDecision::nextEntry);
    EXPECT_NE(m.printed().find("Program = OTHER Not Found"), std::string::npos);
}

TEST(ErrorTrap, APrinterFailureDuringTheNoticeEndsTheProgram) {
    // The notice's twenty blank lines come first, so a fault at line end 21 falls inside the
    // notice. This time-out is not passed over but reaches the last resort as code 24, place 17.
    ShellEngineMachine m({{platform::PrinterFault::lineEnd, 21, 21}});
    EXPECT_THROW(ErrorTrap(m.s(), failure::fileNotFound, place::openSource, "PROG.BAS"), platform::ProgramEnd);
    EXPECT_NE(screenText(m).find("ERR=  24   ERL=  17 "), std::string::npos);
    EXPECT_EQ(m.pc.events(), (std::vector<std::string>{"stop", "exit 1"}));
}

}  // namespace
}  // namespace symtally::testing
