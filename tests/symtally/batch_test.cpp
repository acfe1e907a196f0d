// Batch runs: the programs named on the command line, listed with no dialog
// and no screen, to the bytes a dialog run of the same entries prints.
#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

// Runs `symtally --batch ARGS` in drive A:'s folder, with the word list on
// B: as in the dialog runs.
struct BatchRun : SymtallyRun {
    int batch(const std::vector<std::string>& entries) {
        std::vector<std::string> args;
        for (char d : std::string("ABCD")) args.insert(args.end(), {"--drive", std::string(1, d) + "=" + drive(d).string()});
        args.insert(args.end(), {"--printer", (root / "out.prn").string(), "--clock", "12-05-1983 10:15:20", "--batch"});
        args.insert(args.end(), entries.begin(), entries.end());
        test_support::RunOptions in = test_support::inFolder(drive('A'));
        const test_support::RunResult r = test_support::runProgram(SYMTALLY_BIN, args, in);
        status = r.status;
        printed = readFile(root / "out.prn");
        errors = r.err;
        return status;
    }
};

TEST(Batch, PrintsWhatTheDialogRunPrints) {
    BatchRun r;
    r.standardDrives();
    ASSERT_EQ(r.batch({"PROG1", "PROG2:20-50"}), 0) << r.errors;
    expectGolden("two_programs.prn", r.printed);
    EXPECT_EQ(r.errors, "");
}

TEST(Batch, AMissingProgramGetsItsNoticeAndStatus1) {
    BatchRun r;
    r.standardDrives();
    EXPECT_EQ(r.batch({"PROG1", "NOSUCH", "PROG2"}), 1);
    expectGolden("missing_between.prn", r.printed);
    EXPECT_EQ(r.errors, "symtally: NOSUCH.BAS: No such file or directory\n");
}

TEST(Batch, TakesHostPathsOfAnyName) {
    BatchRun r;
    r.standardDrives();
    fs::create_directories(r.root / "old programs");
    fs::copy_file(fixture("PROG1.BAS"), r.root / "old programs" / "a long program name.bas");
    ASSERT_EQ(r.batch({(r.root / "old programs" / "a long program name.bas").string() + ":1-65529"}), 0) << r.errors;
    // The title block shows the file's own name.
    EXPECT_NE(r.printed.find("Program: a long program name.bas  Cross Reference"), std::string::npos);
    EXPECT_NE(r.printed.find("References: "), std::string::npos);

    // A name that holds a ":" is that file when it is there.
    BatchRun odd;
    odd.standardDrives();
    fs::copy_file(fixture("PROG1.BAS"), odd.drive('A') / "odd:20-30.BAS");
    ASSERT_EQ(odd.batch({"odd:20-30"}), 0) << odd.errors;
    EXPECT_NE(odd.printed.find("Program: odd:20-30.BAS  Cross Reference"), std::string::npos);
    EXPECT_NE(odd.printed.find("Beg Line: 1 "), std::string::npos) << "the range of TALLYOPT, not 20-30";
}

// An entry that is a folder or cannot be read is told with its host reason,
// and the run goes on with the next one.
TEST(Batch, AnEntryThatCannotBeReadIsToldAndTheRunGoesOn) {
    BatchRun r;
    r.standardDrives();
    fs::create_directories(r.drive('A') / "FOLDER.BAS");
    fs::copy_file(fixture("PROG2.BAS"), r.drive('A') / "LOCKED.BAS");
    fs::permissions(r.drive('A') / "LOCKED.BAS", fs::perms::none);
    const bool rootReads = test_support::runCommand("test -r " + (r.drive('A') / "LOCKED.BAS").string()).status == 0;
    EXPECT_EQ(r.batch({"FOLDER", "PROG1", "LOCKED", "NOSUCH"}), 1);
    std::string expected = "symtally: FOLDER.BAS: Is a directory\n";
    if (!rootReads) expected += "symtally: LOCKED.BAS: Permission denied\n";
    expected += "symtally: NOSUCH.BAS: No such file or directory\n";
    EXPECT_EQ(r.errors, expected);
    EXPECT_NE(r.printed.find("Program: PROG1.BAS"), std::string::npos);
    EXPECT_NE(r.printed.find("Program = NOSUCH.BAS Not Found"), std::string::npos);
    EXPECT_EQ(r.printed.find("FOLDER"), std::string::npos);
}

TEST(Batch, BadEntriesAndSetUpsAreRefused) {
    struct Case {
        std::vector<std::string> entries;
        const char* error;
    };
    const Case cases[] = {
        {{}, "symtally: --batch needs at least one FILE[:BEGIN-END]\n"},
        {{"PROG1:20-x"}, "symtally: PROG1:20-x: not FILE or FILE:BEGIN-END with two line numbers\n"},
        {{"PROG1:-"}, "symtally: PROG1:-: not FILE or FILE:BEGIN-END with two line numbers\n"},
        {{"PROG1", "PROG1:abc"}, "symtally: PROG1:abc: not FILE or FILE:BEGIN-END with two line numbers\n"},
        {{"PROG1:500-100"}, "symtally: PROG1:500-100: the range ends before it begins\n"},
        {{"PROG1:1-99999"}, "symtally: PROG1:1-99999: line 99999 is above 65529, the last line a program can have\n"},
        {{"PROG1:65530-65530"}, "symtally: PROG1:65530-65530: line 65530 is above 65529, the last line a program can have\n"},
    };
    for (const Case& c : cases) {
        BatchRun r;
        r.standardDrives();
        EXPECT_EQ(r.batch(c.entries), 2);
        EXPECT_EQ(r.errors, c.error);
        EXPECT_EQ(r.printed, "");
    }
    BatchRun noOptions;
    noOptions.put('A', "PROG1.BAS");
    EXPECT_EQ(noOptions.batch({"PROG1"}), 2);
    EXPECT_EQ(noOptions.errors, "symtally: TALLYOPT: not found on drives A: to D:\n");
    // Without --batch, arguments are refused, and the user told how.
    const test_support::RunResult dialog = test_support::runProgram(SYMTALLY_BIN, {"--printer", "x.prn", "PROG1"});
    EXPECT_EQ(dialog.status, 2);
    EXPECT_EQ(dialog.err, "symtally: PROG1: a program is listed from the command line with --batch: symtally --batch PROG1\n");
}

// Names come back on standard error as plain text: an escape or a bell in
// a file name cannot set the terminal's title, and a long one is cut.
TEST(Batch, NamesInErrorLinesCannotReachTheTerminal) {
    BatchRun missing;
    missing.standardDrives();
    EXPECT_EQ(missing.batch({"NO\x1b]0;owned\x07SUCH"}), 1);
    EXPECT_EQ(missing.errors, "symtally: NO?]0;owned?SUCH.BAS: No such file or directory\n");

    BatchRun bad;
    bad.standardDrives();
    EXPECT_EQ(bad.batch({std::string(300, 'P') + ":1-\x9b"}), 2);
    EXPECT_EQ(bad.errors, "symtally: " + std::string(38, 'P') + "..." + std::string(35, 'P') +
                              ":1-?: not FILE or FILE:BEGIN-END with two line numbers\n");
}

TEST(Batch, APrintFileThatCannotBeWrittenStopsTheRun) {
    BatchRun r;
    r.standardDrives();
    fs::create_directories(r.root / "out.prn");  // a folder where the print file should be
    EXPECT_EQ(r.batch({"PROG1"}), 1);
    EXPECT_NE(r.errors.find("symtally: PROG1.BAS: stopped: input/output error\n"), std::string::npos) << r.errors;
}

}  // namespace
}  // namespace symtally::e2e

namespace symtally::e2e {
namespace {

// A program typed in lower case is listed as BASIC holds it after loading:
// the same listing as of the text that BASIC (pcbasic --convert=A) lists
// for it.
TEST(Batch, ALowerCaseProgramIsListedAsBasicListsIt) {
    for (const std::string name : {"bunny", "hurkle"}) {
        BatchRun typed, listed;
        for (BatchRun* r : {&typed, &listed}) r->put('A', "TALLYOPT");
        typed.putBytes('A', "PROG.BAS", readFile(fixture(name + ".bas")));
        listed.putBytes('A', "PROG.BAS", readFile(fixture(name + "-as-basic-lists.bas")));
        ASSERT_EQ(typed.batch({"PROG.BAS"}), 0) << typed.errors;
        ASSERT_EQ(listed.batch({"PROG.BAS"}), 0) << listed.errors;
        EXPECT_EQ(typed.printed, listed.printed) << name;
        EXPECT_EQ(count(typed.printed, "Symbols Referenced:  0 "), 0) << name;
    }
}

}  // namespace
}  // namespace symtally::e2e

namespace symtally::e2e {
namespace {

// --check: the jumps to missing lines after each program's statistics, the
// same in a batch run and in a dialog run of the same entries. BROKEN.BAS
// jumps to 35 and 300, which it lacks, and computes one jump (GOTO X); the
// second entry covers lines 30 to 70 only; PROG1 has no broken jump.
TEST(Check, ListsTheBrokenJumpsInBatchAndDialogRunsAlike) {
    BatchRun batch;
    batch.standardDrives();
    batch.put('A', "BROKEN.BAS");
    // Broken jumps are findings, not failures.
    ASSERT_EQ(batch.batch({"--check", "BROKEN", "BROKEN:30-70", "PROG1"}), 0) << batch.errors;
    expectGolden("broken_jumps.prn", batch.printed);
    EXPECT_EQ(batch.errors, "");
    EXPECT_EQ(count(batch.printed, "Missing Line Numbers: "), 3);
    EXPECT_EQ(count(batch.printed, "Lines 30 to 70 only"), 1);

    SymtallyRun dialog;
    dialog.standardDrives();
    dialog.put('A', "BROKEN.BAS");
    ASSERT_EQ(dialog.run("<Enter>N<Enter>A<Enter>BROKEN<Enter><Enter><Enter>BROKEN<Enter><Esc>30<Enter><Esc>70<Enter>"
                         "PROG1<Enter><Enter><Enter><Enter>",
                         {"--check"}),
              0)
        << dialog.errors;
    EXPECT_EQ(dialog.printed, batch.printed);
}

// A classic program that jumps to 57 different lines, one of which (610
// GOTO 540) it lacks: that one alone is reported.
TEST(Check, FindsTheBrokenJumpOfARealProgram) {
    BatchRun r;
    r.put('A', "TALLYOPT");
    r.put('A', "SPLAT.BAS");
    ASSERT_EQ(r.batch({"--check", "SPLAT.BAS"}), 0) << r.errors;
    const std::size_t block = r.printed.find("Broken Jumps:");
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(r.printed.substr(block, r.printed.find('\f', block) - block),
              "Broken Jumps:                 Missing Line Numbers:  1 \r\n"
              "\r\n"
              "Missing Line:  Referenced by Line Number:\r\n"
              "------------   " + std::string(62, '-') + "\r\n"
              "  540          610" + std::string(60, ' ') + "\r\n");
    // Every other of the 57 lines it jumps to is there.
    const std::string listing = r.printed.substr(0, block);
    int targets = 0;
    for (std::size_t at = listing.find("\r\n"); at != std::string::npos; at = listing.find("\r\n", at + 2)) {
        const std::string key = listing.substr(at + 2, 5);
        targets += key.size() == 5 && key[0] == ' ' && key[4] >= '0' && key[4] <= '9' && key.find_first_not_of(' ') != 0;
    }
    EXPECT_EQ(targets, 57);
}

TEST(Check, WithoutCheckTheListingIsUnchanged) {
    BatchRun with, without;
    for (BatchRun* r : {&with, &without}) {
        r->standardDrives();
        r->put('A', "BROKEN.BAS");
    }
    ASSERT_EQ(with.batch({"--check", "BROKEN"}), 0);
    ASSERT_EQ(without.batch({"BROKEN"}), 0);
    // The block stands between the statistics and the form feed, and is
    // all that --check adds.
    const std::size_t block = with.printed.find("\r\n\r\n" + std::string(77, '=') + "\r\nBroken Jumps:");
    ASSERT_NE(block, std::string::npos);
    const std::size_t end = with.printed.find('\f', block);
    EXPECT_EQ(with.printed.substr(0, block + 2) + with.printed.substr(end), without.printed);
}

}  // namespace
}  // namespace symtally::e2e
