// The run dialog: the back key at every question, the end of the list, and
// the names of the programs.
#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

const std::string toRunDialog = "<Enter>N<Enter>";

TEST(RunDialog, BackAtEveryQuestion) {
    // Back from the beginning line to the name, from the ending line to the
    // beginning line, from entry 2's name to entry 1 (emptied), from entry
    // 1's name to the drive question; then one program is entered anew.
    const std::string backEverywhere = "A<Enter>PROG1<Enter><Up>PROG1<Enter><Enter><Up><Enter><Enter><Up><Up>"
                                       "A<Enter>PROG2<Enter><Enter><Enter><Enter>";
    SymtallyRun r;
    r.standardDrives();
    ASSERT_EQ(r.run(toRunDialog + backEverywhere), 0) << r.errors;

    SymtallyRun straight;
    straight.standardDrives();
    ASSERT_EQ(straight.run(toRunDialog + "A<Enter>PROG2<Enter><Enter><Enter><Enter>"), 0);
    EXPECT_EQ(r.printed, straight.printed) << "only PROG2, as if entered at once";
}

TEST(RunDialog, BackAtTheDriveQuestionEndsTheProgram) {
    SymtallyRun r;
    r.standardDrives();
    ASSERT_EQ(r.run(toRunDialog + "<Up>"), 0);
    expectGolden("end_program.screen", r.screen);
    EXPECT_EQ(r.printed, "");
}

TEST(RunDialog, BackAtEntryThreeReasksEntryTwoEmptied) {
    SymtallyRun r;
    r.standardDrives();
    // The keys run out at the name question of entry 2: the screen shows it.
    EXPECT_EQ(r.run(toRunDialog + "A<Enter>PROG1<Enter><Enter><Enter>PROG2<Enter><Enter><Enter><Up>"), 3);
    expectGolden("back_to_entry_two.screen", r.screen);
}

TEST(RunDialog, EnterOnTheFirstNameEndsWithoutPrinting) {
    SymtallyRun r;
    r.standardDrives();
    ASSERT_EQ(r.run(toRunDialog + "A<Enter><Enter>"), 0);
    EXPECT_EQ(r.printed, "");
    EXPECT_NE(r.row(11).find("End Program"), std::string::npos);
}

TEST(RunDialog, InvalidDriveIsReportedAndAskedAgain) {
    SymtallyRun r;
    r.standardDrives();
    EXPECT_EQ(r.run(toRunDialog + "E<Enter>?<F2>"), 3);
    EXPECT_EQ(r.countEvents("tone 50 3"), 1);
    EXPECT_EQ(r.row(23).substr(0, 57), "Enter Address of Drive containing Programs (A; B; etc.) [");
    EXPECT_EQ(r.row(24), std::string(80, ' '));
}

TEST(RunDialog, NameWithADotKeepsItsExtension) {
    SymtallyRun r;
    r.standardDrives();
    EXPECT_EQ(r.run(toRunDialog + "A<Enter>PROG.TXT<Enter>"), 3);
    EXPECT_NE(r.row(7).find("Program No. 1      = PROG.TXT    "), std::string::npos) << r.row(7);
    EXPECT_NE(r.row(24).find("Press ESC to change ..."), std::string::npos);
    EXPECT_EQ(r.row(23).substr(0, 32), "Enter Beginning Line No. [1....]");
}

TEST(RunDialog, NinetyNineEndsTheListWhenTheExtensionIsEmpty) {
    SymtallyRun r;
    r.putBytes('A', "TALLYOPT", " ,1,65529\r\n\x1a");
    r.put('A', "PROG1.BAS");
    r.put('A', "PROG2.BAS");
    ASSERT_EQ(r.run(toRunDialog + "A<Enter>PROG1.BAS<Enter><Enter><Enter>99<Enter><Enter><Enter>"
                                  "PROG2.BAS<Enter><Enter><Enter><Enter>"),
              0);
    EXPECT_NE(r.printed.find("PROG1.BAS"), std::string::npos);
    EXPECT_EQ(r.printed.find("PROG2.BAS"), std::string::npos);
}

}  // namespace
}  // namespace symtally::e2e
