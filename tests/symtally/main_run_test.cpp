// Whole runs from the title to the last printed page, and the two ways a
// key stops the program.
#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

// Title: Enter; options: N; drive A.
const std::string toRunDialog = "<Enter>N<Enter>A<Enter>";
// One program with the default range from the options, and one with its own.
const std::string twoPrograms = "PROG1<Enter><Enter><Enter>PROG2<Enter><Esc>20<Enter><Esc>50<Enter>";

TEST(MainRun, TwoProgramsWithTheirRanges) {
    SymtallyRun r;
    r.standardDrives();
    ASSERT_EQ(r.run(toRunDialog + twoPrograms + "<Enter>"), 0) << r.errors;
    expectGolden("two_programs.prn", r.printed);
    expectGolden("end_program.screen", r.screen);
    EXPECT_EQ(r.events.substr(r.events.rfind("exit")), "exit 0\n");
    // The print ends with the form feed of the last program and one more.
    EXPECT_EQ(r.printed.substr(r.printed.size() - 4), "\f\r\n\f");
}

TEST(MainRun, MissingProgramBetweenTwoPresentOnes) {
    SymtallyRun r;
    r.standardDrives();
    ASSERT_EQ(r.run(toRunDialog + "PROG1<Enter><Enter><Enter>NOSUCH<Enter><Enter><Enter>PROG2<Enter><Enter><Enter><Enter>"),
              0)
        << r.errors;
    expectGolden("missing_between.prn", r.printed);
    EXPECT_EQ(count(r.printed, "Program = NOSUCH.BAS Not Found"), 1);
    EXPECT_EQ(count(r.printed, std::string(79, '!')), 2);
    // As in a batch run, the host's reason at the end.
    EXPECT_EQ(r.errors, "symtally: program " + (r.drive('A') / "NOSUCH.BAS").string() + ": No such file or directory\n");
}

TEST(MainRun, TwentyFiveProgramsAndNoTwentySixthQuestion) {
    SymtallyRun r;
    r.standardDrives();
    std::string keys = toRunDialog;
    for (int i = 0; i < 25; ++i) keys += (i % 2 ? "PROG2" : "PROG1") + std::string("<Enter><Enter><Enter>");
    // No key is left for a 26th name: a question for it would end the
    // script with status 3.
    ASSERT_EQ(r.run(keys), 0) << r.errors;
    EXPECT_EQ(count(r.printed, "\f\r\n"), 25);
    // 13 listings of PROG1 and 12 of PROG2, each naming its program alike.
    EXPECT_EQ(count(r.printed, "PROG1.BAS") * 12, count(r.printed, "PROG2.BAS") * 13);
}

TEST(MainRun, CtrlCInAFieldStops) {
    SymtallyRun r;
    r.standardDrives();
    EXPECT_NE(r.run("<Enter>N<Enter>A<C-C>"), 0);
    EXPECT_TRUE(r.hasEvent("stop"));
    EXPECT_EQ(r.printed, "");
}

TEST(MainRun, KeyPressedWhilePrintingStops) {
    SymtallyRun r;
    r.standardDrives();
    EXPECT_NE(r.run(toRunDialog + "PROG1<Enter><Enter><Enter><Enter><Ahead>x"), 0);
    EXPECT_TRUE(r.hasEvent("stop"));
    EXPECT_FALSE(r.hasEvent("exit 0"));
    // The title block was printed before the key was seen; no listing after.
    EXPECT_NE(r.printed, "");
    EXPECT_EQ(count(r.printed, "\f"), 0);
}

}  // namespace
}  // namespace symtally::e2e
