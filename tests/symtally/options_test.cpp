// The options phase: the list, the option-number question's edge cases, the
// values stored for each option, and saving where the file was found.
#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

// From the change question through Y.
const std::string changeOptions = "<Enter>Y<Enter>";
// After the options: back at the drive question ends the program.
const std::string thenEnd = "<Up>";

TEST(Options, ListShowsTheValuesRightAligned) {
    SymtallyRun r;
    r.putBytes('A', "TALLYOPT", ".S,100,500\r\n\x1a");
    EXPECT_EQ(r.run("<Enter>"), 3);  // waits at the change question
    expectGolden("options_list.screen", r.screen);
    EXPECT_EQ(r.row(9).substr(58, 2), ".S");
    EXPECT_EQ(r.row(10).substr(57, 3), "100");
    EXPECT_EQ(r.row(11).substr(57, 3), "500");
}

TEST(Options, NoWithoutSaving) {
    for (const char* keys : {"<Enter>N<Enter>", "<Enter><Enter>", "<Enter>Y<Enter><Enter>"}) {
        SymtallyRun r;
        r.put('A', "TALLYOPT");
        // The next question after the options is the drive question.
        EXPECT_EQ(r.run(keys), 3) << keys;
        EXPECT_EQ(r.row(23).substr(0, 42), "Enter Address of Drive containing Programs") << keys;
        EXPECT_EQ(readFile(r.drive('A') / "TALLYOPT"), readFile(fixture("TALLYOPT")));
    }
}

TEST(Options, OutOfRangeNumbersAreReportedAndStillCountAsAChange) {
    for (const char* number : {"5", "0"}) {
        SymtallyRun r;
        r.put('A', "TALLYOPT");
        // The number, then Enter: the save question follows, as an option
        // number was entered; the keys run out there.
        EXPECT_EQ(r.run(changeOptions + number + "<Enter><Enter>"), 3);
        EXPECT_EQ(r.row(23).substr(0, 31), "Save these options? Y or N ... ") << number;
        EXPECT_EQ(r.countEvents("tone 50 3"), 0) << "the range message has no tone";
        EXPECT_EQ(r.row(24), std::string(80, ' ')) << "the message is cleared after its pause";
    }
}

TEST(Options, LetterAtTheOptionNumberIsNotAnInteger) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    EXPECT_EQ(r.run(changeOptions + "X<Enter><Enter>"), 3);
    EXPECT_EQ(r.countEvents("tone 50 3"), 1);
    // Nothing was changed: Enter finishes without the save question.
    EXPECT_EQ(r.row(23).substr(0, 42), "Enter Address of Drive containing Programs");
}

TEST(Options, ValuesStoredAndSaved) {
    struct Case {
        const char* keys;  // option number and answer, repeated
        const char* stored;
    };
    const Case cases[] = {
        {"2<Enter><Enter>3<Enter><Enter>", ".BAS,1,65529\r\n\x1a"},
        {"2<Enter>250<Enter>3<Enter>-7000<Enter>", ".BAS,250,7000\r\n\x1a"},
        {"2<Enter>-5<Enter>", ".BAS,5,99\r\n\x1a"},
        {"1<Enter>.s<Enter>", ".S,9,99\r\n\x1a"},
        {"1<Enter><Enter>", " ,9,99\r\n\x1a"},
        {"1<Enter><Up>2<Enter><F1><Enter>", ".BAS,1,99\r\n\x1a"},
    };
    for (const Case& c : cases) {
        SymtallyRun r;
        r.putBytes('A', "TALLYOPT", ".BAS,9,99\r\n\x1a");
        EXPECT_EQ(r.run(changeOptions + c.keys + "<Enter>Y<Enter>" + thenEnd), 0) << c.keys;
        EXPECT_EQ(readFile(r.drive('A') / "TALLYOPT"), c.stored) << c.keys;
    }
}

TEST(Options, EmptyExtensionSavedAndReadBackAsEmpty) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    ASSERT_EQ(r.run(changeOptions + "1<Enter><Enter><Enter>Y<Enter>" + thenEnd), 0);
    EXPECT_EQ(r.run("<Enter>"), 3);
    // Option 1 shows as the bracketed four dots, ending in column 60.
    EXPECT_EQ(r.row(9).substr(54, 6), "[....]");
}

TEST(Options, SavedToDriveCWhereItWasFound) {
    SymtallyRun r;
    r.put('C', "TALLYOPT");
    ASSERT_EQ(r.run(changeOptions + "3<Enter>900<Enter><Enter>Y<Enter>" + thenEnd), 0) << r.errors;
    EXPECT_EQ(readFile(r.drive('C') / "TALLYOPT"), ".BAS,1,900\r\n\x1a");
    for (char d : {'A', 'B', 'D'}) EXPECT_FALSE(fs::exists(r.drive(d) / "TALLYOPT")) << d;
}

TEST(Options, SaveQuestionRefusesOtherAnswersAndBackGoesToTheNumber) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    ASSERT_EQ(r.run(changeOptions + "2<Enter>7<Enter><Enter>Q<Enter><Up><Enter>N<Enter>" + thenEnd), 0);
    EXPECT_EQ(r.countEvents("tone 50 3"), 1);
    EXPECT_EQ(readFile(r.drive('A') / "TALLYOPT"), readFile(fixture("TALLYOPT"))) << "N does not save";
}

TEST(Options, BackFromTheChangeQuestionShowsTheTitleAgain) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    EXPECT_EQ(r.run("<Enter><Up>"), 3);
    expectGolden("title.screen", r.screen);
}

TEST(Options, OnNoDriveTheAlertAndTheEnd) {
    SymtallyRun r;
    EXPECT_NE(r.run("<Enter>"), 3);
    expectGolden("options_missing.screen", r.screen);
}

}  // namespace
}  // namespace symtally::e2e
