/*
 * Checks that ShowEntryDisplay writes one run-list entry's name, beginning line and ending line to
 * screen rows 7 to 9 from column 24.
 */
#include <gtest/gtest.h>

#include "symtally/shell/run_list.h"
#include "tests/symtally/shell/keyed_machine.h"

namespace symtally {
namespace {

using testing::TestMachine;

TEST(EntryDisplay, RowsSevenToNine) {
    TestMachine m;
    RunList list{};
    list[12] = {"AVERYLONGNAME.BAS", "100  ", "65529"};
    // moveCursor counts rows from 0 and row() counts them from 1, so row 6 here is the row that
    // m.row(7) reads.
    m.pc.screen.moveCursor(6, 0);
    m.pc.screen.write(std::string(80, 'x'));  // old text is overwritten up to column 78
    ShowEntryDisplay(m.s(), list, 12);
    const std::string blanks24(24, ' ');
    // The name is cut to its first 12 characters, and blanks run through column 77.
    EXPECT_EQ(m.row(7), blanks24 + "Program No. 12     = AVERYLONGNAM" + std::string(21, ' ') + "xx");
    // Both five-character line numbers start at column 52, so "100  " keeps its trailing blanks.
    EXPECT_EQ(m.row(8), blanks24 + "Beginning Line No. =        100  " + std::string(23, ' '));
    EXPECT_EQ(m.row(9), blanks24 + "Ending Line No.    =        65529" + std::string(23, ' '));
    EXPECT_FALSE(m.pc.screen.cursorShown());
}

TEST(EntryDisplay, AnEmptyEntry) {
    TestMachine m;
    RunList list{};
    ShowEntryDisplay(m.s(), list, 1);
    EXPECT_EQ(m.row(7).substr(24, 24), "Program No. 1      =    ");
    EXPECT_EQ(m.row(8).substr(24, 30), "Beginning Line No. =          ");
}

}  // namespace
}  // namespace symtally
