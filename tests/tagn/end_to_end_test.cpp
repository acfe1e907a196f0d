// The tagn binary through pipes: the name on the command line or typed, the
// questions answered, the host options, and a diskette that fills up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tagn_folder.h"
#include "tests/support/files.h"

namespace tagn_test {
namespace {

// The byte that ends every source and expected output in this file.
const std::string eof = "\x1a";
const std::string source = CrLf({"!TOP PRINT \"HI\"", "GOTO !TOP"}) + eof;
const std::string numbered = CrLf({"10 PRINT \"HI\"", "20 GOTO 10"}) + eof;
// The reports of a run over source: one labelled statement and one label substituted.
const std::string reports = "\r\nPass 1:    1 labelled statement(s) found.\r\n"
                            "\r\nPass 2:    1 label(s) substituted.\r\n";

// Runs the tagn binary in cwd with input piped to its standard input; when limit is given it
// becomes the host's limit on file sizes for that run.
RunResult Tagn(const ScratchFolder& cwd, std::vector<std::string> args, const std::string& input = {},
               std::optional<long> limit = {}) {
    RunOptions options;
    options.input = input;
    options.folder = cwd.path();
    if (limit) options.fileSizeLimit = static_cast<rlim_t>(*limit);
    return runProgram(TAGN_BINARY, args, options);
}

// A small-letter name without extension finds loop.tgs, and the output is written as LOOP.BAS.
TEST(EndToEnd, NameOnTheCommandLine) {
    ScratchFolder a;
    a.put("loop.tgs", source);
    RunResult r = Tagn(a, {"loop"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + reports);
    EXPECT_EQ(a.read("LOOP.BAS"), numbered);
}

// The first line is empty, so the prompt is shown again; each echo ends with a bare CR.
TEST(EndToEnd, NameTypedAtThePrompt) {
    ScratchFolder a;
    a.put("LOOP.TGS", source);
    RunResult r = Tagn(a, {}, "\r\nloop\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(banner) + "\r\nEnter input file name: \r" +
                         "\r\nEnter input file name: loop\r" + "\r\n" + reports);
    EXPECT_EQ(a.read("LOOP.BAS"), numbered);
}

// Yes to the extension question, then no to the overwrite question: status 1 and the old file
// stays.
TEST(EndToEnd, QuestionsAnsweredYesThenNo) {
    ScratchFolder a;
    a.put("LOOP.TXT", source);
    a.put("LOOP.BAS", "keep me");
    RunResult r = Tagn(a, {"LOOP.TXT"}, "yn");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(a.read("LOOP.BAS"), "keep me");
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" +
                         "\r\nWarning: Input file extension is not .TGS.\r\nOK to proceed? (y/n): y\r\n" +
                         "\r\nPass 1:    1 labelled statement(s) found.\r\n" +
                         "\r\nWarning: existing file LOOP    .BAS will be overwritten." +
                         "\r\nOK to proceed? (y/n): n\r\n");

    // Each "\n" makes the question repeat, the two "y" answer both questions, and the output
    // replaces "keep me".
    r = Tagn(a, {"LOOP.TXT"}, "\ny\ny\n");  // a line end is a key that asks again
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(a.read("LOOP.BAS"), numbered);
}

// With no input at all, the extension question gets the end of input and counts as no: status 1
// and no file made.
TEST(EndToEnd, StandardInputEndingEndsAsNo) {
    ScratchFolder a;
    a.put("LOOP.TXT", source);
    RunResult r = Tagn(a, {"LOOP.TXT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(a.has("LOOP.BAS"));
    EXPECT_TRUE(r.out.ends_with("OK to proceed? (y/n): \r\n"));
}

// --drive maps B to a host folder and --default-drive makes a bare name read from it. In the
// second run LOOP.BAS already exists in b and there is no input, so the overwrite question ends as
// no, and nothing goes to cwd.
TEST(EndToEnd, DrivesAreFoldersOfTheHostOptions) {
    ScratchFolder cwd, b;
    b.put("LOOP.TGS", source);
    RunResult r = Tagn(cwd, {"--drive", "B=" + b.str(), "--default-drive", "B", "loop"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("LOOP.BAS"), numbered);

    r = Tagn(cwd, {"--drive", "B=" + b.str(), "B:LOOP"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + "\r\nPass 1:    1 labelled statement(s) found.\r\n" +
                         "\r\nWarning: existing file LOOP    .BAS will be overwritten." +
                         "\r\nOK to proceed? (y/n): \r\n");
    EXPECT_FALSE(cwd.has("LOOP.BAS"));
}

// Words after the file name change neither the status nor the output.
TEST(EndToEnd, ParametersAfterTheFileNameAreLeftAlone) {
    ScratchFolder a;
    a.put("LOOP.TGS", CrLf({"!TOP PRINT 1", "GOTO !TOP"}) + eof);
    RunResult r = Tagn(a, {"LOOP", "EXTRA", "/X"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(a.read("LOOP.BAS"), "10 PRINT 1\r\n20 GOTO 10\r\n" + eof);
}

// Help exits 0 and prints text naming tagn; an unknown option exits 2 with a message on standard
// error.
TEST(EndToEnd, HelpAndBadOptions) {
    ScratchFolder a;
    RunResult r = Tagn(a, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("tagn"), std::string::npos);
    r = Tagn(a, {"--keys", "x"});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
}

// With a 30-byte limit the first two lines take 15 + 12 = 27 bytes; "30 PRINT 3\r\n" would reach
// 39, so writing stops there. The reference line is never written, so pass 2 reports 0.
TEST(EndToEnd, ADisketteThatFillsUpKeepsWhatWasWrittenAndReports) {
    ScratchFolder a;
    a.put("LOOP.TGS", CrLf({"!TOP PRINT \"HI\"", "PRINT 2", "PRINT 3", "GOTO !TOP"}) + eof);
    RunResult r = Tagn(a, {"LOOP"}, {}, 30);
    EXPECT_EQ(r.status, 1);
    // The file ends with the last whole line, not with part of the next.
    EXPECT_EQ(a.read("LOOP.BAS"), "10 PRINT \"HI\"\r\n20 PRINT 2\r\n");
    EXPECT_EQ(r.err, "tagn: LOOP.BAS: File too large\n");
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + "\r\nPass 1:    1 labelled statement(s) found.\r\n" +
                         "\r\nDiskette full, cannot write output file.\r\n" +
                         "\r\nPass 2:    0 label(s) substituted.\r\n");
}

// The signal for exceeding the size limit is reset to its default action, which ends a process;
// the expected status 1 and report show that the run still ends as a full diskette does.
TEST(EndToEnd, TheHostsLimitOnFileSizesIsAFullDiskette) {
    ScratchFolder a;
    // The test is skipped where env has no --default-signal option.
    if (runProgram("/usr/bin/env", {"--default-signal=XFSZ", "true"}, inFolder(a.path())).status != 0)
        GTEST_SKIP() << "env cannot restore a signal's default action";
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "PRINT\r\n";
    a.put("P.TGS", lines + eof);
    RunResult r = runProgram("/bin/sh",
                             {"-c", "ulimit -f 2 && exec /usr/bin/env --default-signal=XFSZ " +
                                        std::string(TAGN_BINARY) + " P"},
                             inFolder(a.path()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + "\r\nPass 1:    0 labelled statement(s) found.\r\n" +
                         "\r\nDiskette full, cannot write output file.\r\n" +
                         "\r\nPass 2:    0 label(s) substituted.\r\n");
}

// head reads one byte and exits, closing the pipe while thousands of messages are still to come;
// the status is kept in STATUS because the pipeline's own status is head's.
TEST(EndToEnd, AReaderOfTheConsoleThatGoesAwayDoesNotCutTheOutputShort) {
    // The test runs the program with the broken-pipe signal in its default
    // action, as a shell does.
    ScratchFolder a;
    if (Tagn(a, {"--version"}).status != 0 ||
        runProgram("/usr/bin/env", {"--default-signal=PIPE", "true"}, inFolder(a.path())).status != 0)
        GTEST_SKIP() << "env cannot restore a signal's default action";
    std::string lines;
    for (int i = 0; i < 6000; ++i) lines += "X !A\r\n";  // 300K of undefined-label messages
    a.put("P.TGS", lines + eof);
    RunResult r = runProgram(
        "/bin/sh",
        {"-c", "(/usr/bin/env --default-signal=PIPE " + std::string(TAGN_BINARY) +
                   " P; echo $? >STATUS) | head -c 1 >/dev/null"},
        inFolder(a.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(a.read("STATUS"), "1\n");  // the labels were undefined
    std::optional<std::string> output = a.read("P.BAS");
    ASSERT_TRUE(output);
    // The 6000th line is numbered 60000 and its undefined !A becomes 0, so the whole output was
    // written.
    EXPECT_TRUE(output->ends_with("60000 X 0\r\n" + eof));
}

// ---- for scripts ------------------------------------------------------------

TEST(Scripts, ExitStatusAndProblemLines) {
    ScratchFolder a;
    a.put("GOOD.TGS", source);
    a.put("BAD.TGS", CrLf({"!A PRINT 1", "!A PRINT 2", "", "GOTO !B"}) + eof);
    a.put("TWICE.TGS", CrLf({"!A PRINT 1", "!A PRINT 2", "GOTO !A"}) + eof);
    RunResult r = Tagn(a, {"GOOD"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    r = Tagn(a, {"TWICE"});
    // A label defined twice only gives a warning; the undefined !B in BAD is what makes status 1.
    EXPECT_EQ(r.status, 0) << "a label defined twice is a warning";
    EXPECT_EQ(r.err, "TWICE.TGS:2: label !A defined again: references go to its first definition, line 1\n");
    r = Tagn(a, {"BAD"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "BAD.TGS:2: label !A defined again: references go to its first definition, line 1\n"
              "BAD.TGS:4: label !B not defined, 0 substituted\n");
    EXPECT_EQ(a.read("BAD.BAS"), CrLf({"10 PRINT 1", "20 PRINT 2", "30 GOTO 0"}) + eof);
    r = Tagn(a, {"MISSING"});
    EXPECT_EQ(r.status, 1);
}

// The folder of a slash path serves as the default drive; loop.tgs is found by the name LOOP, and
// the message names the file as it is on disk. In the second run, by absolute path, "y" answers
// the overwrite question, the undefined label still gives status 1, and nothing is made in cwd.
TEST(Scripts, ANameWithASlashIsAHostPathWhoseFolderIsTheDefaultDrive) {
    ScratchFolder cwd;
    std::filesystem::create_directories(cwd.path() / "basic" / "games");
    cwd.put("basic/games/loop.tgs", CrLf({"!TOP PRINT 1", "GOTO !NOWHERE"}) + eof);
    RunResult r = Tagn(cwd, {"basic/games/LOOP"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(cwd.read("basic/games/LOOP.BAS"), CrLf({"10 PRINT 1", "20 GOTO 0"}) + eof);
    EXPECT_EQ(r.err, "basic/games/loop.tgs:2: label !NOWHERE not defined, 0 substituted\n");

    r = Tagn(cwd, {(cwd.path() / "basic" / "games" / "loop.tgs").string()}, "y");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("existing file LOOP    .BAS will be overwritten"), std::string::npos);
    EXPECT_EQ(cwd.names(), std::vector<std::string>{"basic"});
}

// A name that DOS's 8 and 3 characters cannot hold names its own host file,
// never the file of the name cut short; the output is beside it, of the same
// stem and the extension BAS.
TEST(Scripts, ALongNameReadsThatFileAndWritesItsStemDotBas) {
    // invaders.tgs is the name cut to 8 characters and must not be read; both forms of the name
    // must write sub/invaders2.BAS and nothing at the top.
    ScratchFolder cwd;
    std::filesystem::create_directories(cwd.path() / "sub");
    cwd.put("sub/invaders.tgs", CrLf({"PRINT \"ONE\""}) + eof);
    cwd.put("sub/invaders2.tgs", source);
    cwd.put("invaders2.tgs", source);
    for (const std::string name : {"./sub/invaders2.tgs", "sub/invaders2"}) {
        RunResult r = Tagn(cwd, {"--yes", name});
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(cwd.read("sub/invaders2.BAS"), numbered) << name;
        EXPECT_EQ(cwd.names(), (std::vector<std::string>{"invaders2.tgs", "sub"})) << name;
    }
    // In cwd the output is new, so no question is asked and the console is the same as in a plain
    // run.
    RunResult r = Tagn(cwd, {"invaders2.tgs"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cwd.read("invaders2.BAS"), numbered);
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + reports);

    // Its warning names the file as it is called.
    r = Tagn(cwd, {"invaders2.tgs"});
    // The output now exists and there is no input, so the question ends as no; the warning shows
    // the long name without padding.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\r\nWarning: existing file invaders2.BAS will be overwritten."), std::string::npos) << r.out;

    // A missing long name gives the host's error, and no output is made from it or from the name
    // cut short.
    r = Tagn(cwd, {"sub/invaders3.tgs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tagn: sub/invaders3.tgs: No such file or directory\n");
    EXPECT_FALSE(cwd.has("sub/invaders.BAS"));
    EXPECT_FALSE(cwd.has("sub/invaders3.BAS"));

    // A host path keeps the case of its stem for a new output, as a
    // makefile's pattern expects.
    cwd.put("sub/game.tgs", source);
    r = Tagn(cwd, {"./sub/game.tgs"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cwd.read("sub/game.BAS"), numbered);
}

// Every end with status 1 leaves one line on standard error: what and why.
TEST(Scripts, EveryFailureSaysWhyOnStandardError) {
    // BIG is one byte over the limit; LONG has 60 lines, while --start 65000 --step 10 can number
    // only 65000 to 65520, 53 lines, within 65529.
    ScratchFolder a;
    a.put("LOOP.TGS", source);
    a.put("LOOP.BAS", "old");
    a.put("LOOP.TXT", source);
    a.put("BIG.TGS", std::string(65536, ' '));
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += "PRINT\r\n";
    a.put("LONG.TGS", lines);
    struct Case {
        std::vector<std::string> args;
        std::string input, err;
    } cases[] = {
        {{"missing"}, "", "tagn: missing.TGS: No such file or directory\n"},
        {{"B:LOOP"}, "", "tagn: B:LOOP.TGS: No such file or directory\n"},
        {{"BIG"}, "", "tagn: BIG.TGS: 65536 bytes, more than the 65535 that TAGN can load\n"},
        {{"--start", "65000", "LONG"},
         "",
         "tagn: LONG.TGS: 60 lines, more than the 53 that --start 65000 --step 10 can number up to line 65529\n"},
        {{"LOOP.TXT"}, "n", "tagn: LOOP.TXT: not translated: its extension is not .TGS and the answer was no\n"},
        {{"LOOP"}, "", "tagn: LOOP.BAS: left as it was: the input ended before an answer (--yes answers yes)\n"},
        {{"LOOP"}, "n", "tagn: LOOP.BAS: left as it was: the answer was no\n"},
        {{}, "", "tagn: no input file name: the input ended\n"},
    };
    // Each case must end with status 1 and exactly its one line; LOOP.BAS must still be "old"
    // after all of them.
    for (const Case& c : cases) {
        RunResult r = Tagn(a, c.args, c.input);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(a.read("LOOP.BAS"), "old");
}

// --yes answers only the overwrite question; the extension question of LOOP.TXT still meets the
// end of input, so status 1 and the file stays. --yes takes no value, so "--yes=1" is a usage
// error, status 2.
TEST(Scripts, YesAnswersTheOverwriteQuestionAndNoOther) {
    ScratchFolder a;
    a.put("LOOP.TGS", source);
    a.put("LOOP.TXT", source);
    a.put("LOOP.BAS", "old");
    RunResult r = Tagn(a, {"--yes", "LOOP"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(a.read("LOOP.BAS"), numbered);
    EXPECT_EQ(r.out, std::string(banner) + "\r\n" + "\r\nPass 1:    1 labelled statement(s) found.\r\n" +
                         "\r\nWarning: existing file LOOP    .BAS will be overwritten." +
                         "\r\nOK to proceed? (y/n): y\r\n" + "\r\nPass 2:    1 label(s) substituted.\r\n");
    a.put("LOOP.BAS", "old");
    r = Tagn(a, {"--yes", "LOOP.TXT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(a.read("LOOP.BAS"), "old");
    EXPECT_EQ(Tagn(a, {"--yes=1", "LOOP"}).status, 2);
}

// The rule that the manual page shows, run by make: a label typo fails the
// rule each time make runs, until it is mended.
TEST(Scripts, TheManualsMakefileRuleFailsAgainAfterALabelTypo) {
    // The rule is cut from the manual page between its marker and the next .EE, and the roff
    // escapes are removed: "\&" before "\", since removing "\" first would leave stray "&".
    if (runProgram("/bin/sh", {"-c", "command -v make"}).status != 0) GTEST_SKIP() << "make is not installed";
    const std::string page = test_support::readFile(TAGN_MAN);
    std::size_t at = page.find("\\&.DELETE_ON_ERROR:");
    ASSERT_NE(at, std::string::npos);
    std::string rule = page.substr(at, page.find(".EE", at) - at);
    for (const std::string escape : {"\\&", "\\"})
        for (std::size_t i = rule.find(escape); i != std::string::npos; i = rule.find(escape, i))
            rule.erase(i, escape.size());
    ScratchFolder a;
    a.put("Makefile", "all: game.BAS\n" + rule);
    a.put("game.tgs", CrLf({"!TOP PRINT 1", "GOTO !TPO"}) + eof);
    const std::string make = "PATH=" + std::filesystem::path(TAGN_BINARY).parent_path().string() + ":$PATH make";
    // Two runs: the failed rule must leave no game.BAS, so that the next make runs the rule and
    // fails again instead of finding the target up to date.
    for (int run = 0; run < 2; ++run) {
        RunResult r = runProgram("/bin/sh", {"-c", make}, inFolder(a.path()));
        EXPECT_NE(r.status, 0) << run << r.out << r.err;
        EXPECT_NE(r.err.find("game.tgs:2: label !TPO not defined"), std::string::npos) << r.err;
        EXPECT_FALSE(a.has("game.BAS")) << run;
    }
    a.put("game.tgs", CrLf({"!TOP PRINT 1", "GOTO !TOP"}) + eof);
    RunResult r = runProgram("/bin/sh", {"-c", make}, inFolder(a.path()));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // This rule numbers from 1000 in steps of 5; after it, make -q returns 0 because the target is
    // up to date.
    EXPECT_EQ(a.read("game.BAS"), CrLf({"1000 PRINT 1", "1005 GOTO 1000"}) + eof);
    r = runProgram("/bin/sh", {"-c", make + " -q"}, inFolder(a.path()));
    EXPECT_EQ(r.status, 0) << "up to date";
}

TEST(Scripts, StartAndStepOptions) {
    ScratchFolder a;
    a.put("LOOP.TGS", source);
    // Numbering starts at 100 with a step of 1, so the GOTO line is 101 and refers to 100.
    RunResult r = Tagn(a, {"--start", "100", "--step=1", "LOOP"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(a.read("LOOP.BAS"), CrLf({"100 PRINT \"HI\"", "101 GOTO 100"}) + eof);
    for (std::vector<std::string> args : {std::vector<std::string>{"--start", "0", "LOOP"},
                                          {"--start", "65530", "LOOP"},
                                          {"--step", "x", "LOOP"},
                                          {"--step", "-1", "LOOP"},
                                          {"--step", "5", "--step", "6", "LOOP"}}) {
        // Each bad value or repeated option ends with status 2 before any console output.
        r = Tagn(a, args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "") << args[1];
        EXPECT_TRUE(r.err.starts_with("tagn: ")) << r.err;
    }
    r = Tagn(a, {"--help"});
    EXPECT_NE(r.out.find("  --start N "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  --step M "), std::string::npos) << r.out;
}

// Standard streams closed by the caller are opened on the null device: the
// messages never land in the output program, and the questions are never
// answered from the input file.
TEST(Scripts, ClosedStandardStreamsDoNotReachTheFiles) {
    // The undefined-label message comes while the output is open.
    ScratchFolder a;
    // The shell closes standard output; the undefined-label message must not end up in LOOP.BAS,
    // which holds only the numbered lines.
    a.put("LOOP.TGS", CrLf({"!TOP PRINT 1", "GOTO !NOWHERE"}) + eof);
    RunResult r = runProgram("/bin/sh", {"-c", std::string(TAGN_BINARY) + " LOOP >&-"}, inFolder(a.path()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(a.read("LOOP.BAS"), CrLf({"10 PRINT 1", "20 GOTO 0"}) + eof);

    // "y" early in the source would answer the extension question.
    ScratchFolder b;
    b.put("YES.TXT", CrLf({"!y PRINT 1", "GOTO !y"}) + eof);
    // Standard input is closed; the "y" of label !y in the source must not answer, so the question
    // ends as no and YES.BAS is never made.
    r = runProgram("/bin/sh", {"-c", std::string(TAGN_BINARY) + " YES.TXT <&-"}, inFolder(b.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(b.has("YES.BAS"));
    EXPECT_TRUE(r.out.ends_with("OK to proceed? (y/n): \r\n")) << r.out;
}

// The name prompt keeps 14 characters of a line, however long the line:
// 64 MB of zero bytes cost no more memory than an empty line does (the
// growth, not the total, so that a sanitized build's own memory does not
// count).
TEST(Scripts, AnEndlessNameLineHoldsNoMoreMemory) {
    // ZEROS is made by resize_file, which fills with zero bytes, so the 64 MB file costs no
    // writing; the peak memory of each run is read from GNU time's "RSS" line.
    if (!std::filesystem::exists("/usr/bin/time")) GTEST_SKIP() << "GNU time is not installed";
    ScratchFolder a;
    a.put("EMPTY", "");
    a.put("ZEROS", "");
    std::filesystem::resize_file(a.path() / "ZEROS", 64u << 20);  // 64 MB of zero bytes, no line end
    auto peakKilobytes = [&](const std::string& input) {
        RunResult r = runProgram(
            "/bin/sh", {"-c", "/usr/bin/time -f 'RSS %M' " + std::string(TAGN_BINARY) + " <" + input + " >/dev/null"},
            inFolder(a.path()));
        EXPECT_EQ(r.status, 1) << input;
        const std::size_t at = r.err.rfind("RSS ");
        EXPECT_NE(at, std::string::npos) << r.err;
        // When no RSS line is found the expectation above fails, and 0 is returned so that the
        // comparison still runs.
        return at == std::string::npos ? 0L : std::stol(r.err.substr(at + 4));
    };
    const long empty = peakKilobytes("EMPTY");
    const long zeros = peakKilobytes("ZEROS");
    // Only the growth over the empty-line run is limited, to under 8 MB.
    EXPECT_LT(zeros - empty, 8 * 1024) << "kilobytes more than for an empty line (" << empty << " KB)";
}

}  // namespace
}  // namespace tagn_test
