/*
 * Checks how the options file is found, read and written, and one refusal in the options dialog.
 * LoadOptions tries drives A to D in turn and sets dataDrive to the first that holds TALLYOPT,
 * reading the extension, first line and last line. SaveOptions writes those three values back on
 * dataDrive. A missing file or one that is too short ends the program.
 */
#include "symtally/shell/options_file.h"

#include <gtest/gtest.h>

#include "symtally/shell/options.h"
#include "tests/symtally/shell/keyed_machine.h"

namespace symtally {
namespace {

using testing::TestMachine;

TEST(OptionsFile, ReadFromTheFirstDriveThatHoldsIt) {
    TestMachine m;
    // The lower-case name on C: is found before D: is tried, so the search stops at the first
    // drive that holds the file.
    m.putFile('C', "tallyopt", ".S,100,500\r\n\x1a");
    m.putFile('D', "TALLYOPT", ".X,1,2\r\n\x1a");
    LoadOptions(m.s());
    const ProgramState& st = m.s().st;
    EXPECT_EQ(st.dataDrive, "C:");
    EXPECT_EQ(st.optExtension, ".S");
    EXPECT_EQ(st.optFirstLine, "100");
    EXPECT_EQ(st.optLastLine, "500");
}

TEST(OptionsFile, SavedWhereItWasFoundAndReadBackTheSame) {
    struct Case {
        std::string extension, stored, readBack;
    };
    // Values are written comma-separated, and the line ends with CR LF and a 0x1A byte. A value
    // with a comma is quoted, and on reading a leading quote is taken as opening a quoted value,
    // so "X reads back as X.
    const Case cases[] = {
        {".S", ".S,1,65529\r\n\x1a", ".S"},
        {" ", " ,1,65529\r\n\x1a", ""},  // the value of an empty answer reads back empty
        {".A,B", "\".A,B\",1,65529\r\n\x1a", ".A,B"},
        {"\"X", "\"X\",1,65529\r\n\x1a", "X"},
    };
    for (const Case& c : cases) {
        TestMachine m;
        // The old file on C: is replaced, and nothing is written to A:.
        m.putFile('C', "TALLYOPT", ".OLD,5,6\r\n");
        ProgramState& st = m.s().st;
        st.dataDrive = "C:";
        st.optExtension = c.extension;
        st.optFirstLine = "1";
        st.optLastLine = "65529";
        SaveOptions(m.s());
        EXPECT_EQ(testing::readFile(m.root / "C" / "TALLYOPT"), c.stored) << c.extension;
        EXPECT_FALSE(std::filesystem::exists(m.root / "A" / "TALLYOPT"));

        LoadOptions(m.s());
        EXPECT_EQ(st.optExtension, c.readBack) << c.extension;
        EXPECT_EQ(st.optFirstLine, "1");
        EXPECT_EQ(st.optLastLine, "65529");
    }
}

TEST(OptionsFile, OnNoDriveEndsTheProgramWithTheAlert) {
    TestMachine m;
    m.s().st.notFoundText = " File not Found on Drive A B C or D";
    EXPECT_NE(testing::runUntilEnd([&] { LoadOptions(m.s()); }), -1);
    EXPECT_EQ(m.row(24).substr(18, 43), "TALLYOPT File not Found on Drive A B C or D");
    EXPECT_EQ(m.pc.screen.cell(23, 18).attr, 0x78);
}

TEST(OptionsFile, TwoValuesOnlyReachTheLastResort) {
    TestMachine m;
    // A file with only two values is not taken as options; the program stops through the last
    // resort.
    m.putFile('A', "TALLYOPT", ".S,100\r\n\x1a");
    EXPECT_NE(testing::runUntilEnd([&] { LoadOptions(m.s()); }), -1);
    EXPECT_EQ(testing::countEvents(m, "stop"), 1);
}

// An option number outside 1 to 3: the number with its leading blank and the
// fixed text stand centred on row 24 in reverse video while the pause waits;
// no tone; the number still counts as a change.
TEST(OptionsDialog, OutOfRangeNumberIsReportedWithItsLeadingBlank) {
    // 5 and 0 lie on either side of 1 to 3.
    for (const char* number : {"5", "0"}) {
        TestMachine m;
        m.putFile('A', "TALLYOPT", ".BAS,1,65529\r\n\x1a");
        testing::typeKeys(m, std::string("Y<Enter>") + number + "<Enter>");
        std::string shown;
        std::uint8_t before = 0, first = 0, last = 0, after = 0;
        // The pause reads the clock, so the first read captures row 24 and the attributes at
        // 0-based columns 12, 13, 64 and 65, which lie just outside and at both ends of the
        // report.
        m.pc.clock.onRead = [&] {
            if (!shown.empty()) return;
            shown = m.row(24);
            before = m.pc.screen.cell(23, 12).attr;
            first = m.pc.screen.cell(23, 13).attr;
            last = m.pc.screen.cell(23, 64).attr;
            after = m.pc.screen.cell(23, 65).attr;
        };
        bool optionsChanged = false;
        // After Y and the number the keys run out, so the program ends with status 3 once the
        // report has been cleared.
        EXPECT_EQ(testing::runUntilEnd([&] { OptionsPhase(m.s(), optionsChanged); }), 3);
        // 52 characters from column 14 to column 65.
        const std::string text = std::string(" ") + number + " is not a number between 1 and 3 - please re-enter";
        EXPECT_EQ(shown, std::string(13, ' ') + text + std::string(15, ' ')) << number;
        EXPECT_EQ(before, 0x07);
        EXPECT_EQ(first, 0x78);
        EXPECT_EQ(last, 0x78);
        EXPECT_EQ(after, 0x07);
        EXPECT_EQ(m.row(24), std::string(80, ' ')) << "cleared after the pause";
        EXPECT_EQ(testing::countEvents(m, "tone 50 3"), 0);
        EXPECT_TRUE(optionsChanged);
    }
}

}  // namespace
}  // namespace symtally
