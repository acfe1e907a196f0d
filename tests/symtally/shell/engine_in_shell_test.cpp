// The engine as the interactive program hosts it: a word list that cannot
// be used, the drive search for it, and a table that overflows end in the
// error trap, with what it shows on the screen.
#include <gtest/gtest.h>

#include "devices/byte_file.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/source_scanner.h"
#include "tests/symtally/shell/engine_machine.h"

namespace symtally::testing {
namespace {

TEST(LoadReservedWords, AnUnusableListStopsWithTheFailureShown) {
    std::string twoHundred;
    for (int i = 0; i < 200; ++i) twoHundred += "W" + std::to_string(i) + ",";
    const std::pair<std::string, std::string> cases[] = {
        {"AND,OR\r\n", "ERR=  62   ERL=  5 "},               // ends before its terminator
        {"AND\x1aOR,\\", "ERR=  62   ERL=  5 "},             // Ctrl-Z ends the file early
        {"", "ERR=  62   ERL=  5 "},                         // an empty file
        {twoHundred + "\\", "ERR=  62   ERL=  5 "},          // 200 words, no terminator among them
        {"AND,,OR,\\", "ERR=  5   ERL=  5 "},               // an empty item
        {"AND\r\n\r\nOR\r\n\\", "ERR=  5   ERL=  5 "},      // an empty line is an empty item
        {"AND,or,\\", "ERR=  5   ERL=  5 "},                // not in capitals
        {"AND,?,\\", "ERR=  5   ERL=  5 "},                 // not a letter at all
    };
    for (const auto& [file, shown] : cases) {
        ShellEngineMachine m;
        try {
            m.loadWords(file);
            ADD_FAILURE() << "loaded: " << file;
        } catch (const platform::ProgramEnd& end) {
            EXPECT_EQ(end.status, platform::Pc::stopStatus);
        }
        EXPECT_EQ(m.row(1).substr(0, shown.size()), shown) << file;
        EXPECT_EQ(m.pc.events().back(), "exit 1");
    }
}

TEST(LoadReservedWords, SearchesTheDrivesFromA) {
    for (char drive : std::string("ABCD")) {
        ShellEngineMachine m;
        m.s().st.dataDrive = "D:";  // where the options were found; the search starts again at A:
        m.loadWords("GOTO\r\n\\", drive);
        EXPECT_EQ(m.s().st.dataDrive, std::string(1, drive) + ":");
        EXPECT_EQ(m.e().words.word(1), "GOTO");
    }
}

TEST(LoadReservedWords, AFileOnNoDriveEndsWithTheAlert) {
    ShellEngineMachine m;
    try {
        LoadReservedWords(m.s(), m.e().words);
        ADD_FAILURE() << "returned";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    const std::string alert = "TALLYWDS.DAT File not Found on Drive A B C or D";
    ASSERT_EQ(alert.size(), 47u);
    EXPECT_EQ(m.row(24).substr(16, 47), alert);  // columns 17 to 63
    EXPECT_EQ(m.pc.screen.cell(23, 16).attr, platform::TextScreen::reverse);
    EXPECT_EQ(m.pc.screen.cell(23, 15).attr, platform::TextScreen::normal);
    EXPECT_EQ(m.pc.screen.cursorRow(), 14);
    EXPECT_EQ(m.pc.screen.cursorCol(), 0);
    EXPECT_FALSE(m.pc.screen.cursorShown());
    for (const std::string& event : m.pc.events()) EXPECT_NE(event.rfind("tone", 0), 0u) << "no tone is sounded";
    EXPECT_EQ(m.pc.events().back(), "exit 1");
}

// A program with more names than the table holds stops with the failure on
// the screen instead of printing a listing that lacks some of them.
TEST(ReferenceTable, AScanThatOverflowsTheTableReachesTheLastResort) {
    ShellEngineMachine m;
    m.loadWords();
    std::string source;
    for (int line = 1; line <= 151; ++line) {
        source += std::to_string(line) + " ";
        for (int k = 0; k < 10; ++k) source += "V" + std::to_string(line * 10 + k) + "=0:";
        source += "\r\n";
    }
    m.putFile('A', "BIG.BAS", source);
    platform::ByteFileReader file;
    ASSERT_EQ(file.open(m.drives, 'A', "BIG.BAS"), 0);
    ProgramReader program(file);
    EXPECT_THROW(SourceScanner(m.host(), m.e()).scan(program, "0", "65529"), platform::ProgramEnd);
    EXPECT_EQ(m.e().table.symbolCount, maxReferenceKeys);
    bool shown = false;
    for (int row = 1; row <= 25; ++row) shown = shown || m.row(row).starts_with("ERR=  7   ERL=  16 ");
    EXPECT_TRUE(shown);
    EXPECT_EQ(m.pc.events().back(), "exit 1");
}

}  // namespace
}  // namespace symtally::testing
