// Label sources in, numbered programs and console text out: the two passes
// through the whole run, with the name given on the command line.
#include <gtest/gtest.h>

#include <string>

#include "support/tagn_folder.h"

namespace tagn_test {
namespace {

// Most sources end with this end-of-file byte. Every expected translated output ends with exactly
// one, even when its source has none.
const std::string eof = "\x1a";

// One full run checked literally, with the console spelled out instead of built by ConsoleOfRun,
// so the banner and report layout are pinned down too.
TEST(Translation, WorkedExampleByteForByte) {
    ScratchFolder a;
    // The blank second line gets no number, so the other five lines become 10 to 50, and !START,
    // !SHOW and !DONE resolve to 10, 40 and 50. The "!" in X!=1 follows a letter and is copied
    // unchanged.
    a.put("PROG.TGS", CrLf({"!START CLS", "", "FOR I=1 TO 3:GOSUB !SHOW:NEXT",
                              "IF X!=1 THEN !START ELSE !DONE", "!SHOW PRINT I:RETURN",
                              "!DONE END"}) + eof);
    // The argument "PROG" has no extension. The source sits in PROG.TGS and the output is read
    // back from PROG.BAS, RunTagn's default name.
    TagnRun run = RunTagn(a, "PROG");
    EXPECT_EQ(run.output, CrLf({"10 CLS", "20 FOR I=1 TO 3:GOSUB 40:NEXT",
                                "30 IF X!=1 THEN 10 ELSE 50", "40 PRINT I:RETURN", "50 END"}) + eof);
    // Pass 1 finds three definitions and pass 2 replaces three references (GOSUB !SHOW, THEN
    // !START, ELSE !DONE). Each count is right-justified in four columns.
    EXPECT_EQ(run.console,
              "\r\nTAGN - Label Basic Translator Utility (04/83)\r\n"
              "\r\n"
              "\r\nPass 1:    3 labelled statement(s) found.\r\n"
              "\r\nPass 2:    3 label(s) substituted.\r\n");
}

// One row of the table below: a source for PROG.TGS and everything the run should give back. The
// fields after the counts default to no extra console text, no error text and a done outcome, so
// rows set them only when they differ.
struct Case {
    const char* what;
    std::string source;
    std::string output;
    std::string labels, substitutions;  // the count fields of the two reports
    std::string beforePass2 = {};       // console text between the two reports
    std::string errors = {};            // the error stream
    bool done = true;                   // the outcome (exit status 0)
};

// The console line for one undefined reference. Callers pass the label left-justified in 16
// columns, for example "!X" followed by 14 blanks.
std::string Undefined(const std::string& field) {
    return "Label " + field + " not defined - 0 substituted.\r\n";
}

// Parameterised by Case, so each row of the table below becomes one test.
class TranslationCase : public ::testing::TestWithParam<Case> {};

TEST_P(TranslationCase, GivesTheseBytes) {
    const Case& c = GetParam();
    ScratchFolder a;
    a.put("PROG.TGS", c.source);
    // Each row runs in a fresh folder with the argument "PROG" and is read back from PROG.BAS.
    TagnRun run = RunTagn(a, "PROG");
    // Every check prints the row's description, so a failure names the rule it broke.
    EXPECT_EQ(run.output, c.output) << c.what;
    // beforePass2 is passed as ConsoleOfRun's middle2, and nothing is expected before the pass 1
    // report.
    EXPECT_EQ(run.console, ConsoleOfRun(c.labels, c.substitutions, {}, c.beforePass2)) << c.what;
    EXPECT_EQ(run.errors, c.errors) << c.what;
    EXPECT_EQ(run.done, c.done) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TranslationCase,
    ::testing::Values(
        Case{"empty source", eof, eof, "   0", "   0"},
        Case{"blank and TAB lines only", "  \r\n\t\t\r\n\r\n" + eof, eof, "   0", "   0"},
        Case{"no end-of-file byte: ends after the last byte",
             CrLf({"!A PRINT 1", "GOTO !A"}), CrLf({"10 PRINT 1", "20 GOTO 10"}) + eof, "   1",
             "   1"},
        Case{"text after the end-of-file byte is ignored, and that is said (two files joined)",
             CrLf({"!A PRINT", "GOTO !A"}) + eof + CrLf({"GOTO !B", "!B END"}) + eof,
             CrLf({"10 PRINT", "20 GOTO 10"}) + eof, "   1", "   1", "",
             "PROG.TGS:3: text after the end-of-file mark is ignored\n", false},
        Case{"so is text after one in the middle of a line", "PRINT 1\r\nPRINT 2" + eof + "X",
             CrLf({"10 PRINT 1", "20 PRINT 2"}) + eof, "   0", "   0", "",
             "PROG.TGS:2: text after the end-of-file mark is ignored\n", false},
        Case{"more end-of-file bytes, zero bytes and line ends after it are padding",
             CrLf({"PRINT"}) + eof + eof + std::string(3, '\0') + "\r\n \t" + eof,
             CrLf({"10 PRINT"}) + eof, "   0", "   0"},
        Case{"a UTF-8 byte-order mark is not part of the program",
             "\xEF\xBB\xBF" + CrLf({"!A PRINT", "GOTO !A"}) + eof, CrLf({"10 PRINT", "20 GOTO 10"}) + eof, "   1",
             "   1"},
        Case{"but the same bytes later are", CrLf({"PRINT \"\xEF\xBB\xBF\""}) + eof,
             CrLf({"10 PRINT \"\xEF\xBB\xBF\""}) + eof, "   0", "   0"},
        Case{"a last line without a line end before the end-of-file byte is a line",
             CrLf({"!A X"}) + "GOTO !A" + eof, CrLf({"10 X", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"a last line without a line end and no end-of-file byte is a line", "!A PRINT 1\r\nGOTO !A",
             CrLf({"10 PRINT 1", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"CR alone ends a line", "!A PRINT 1\rGOTO !A\r" + eof, CrLf({"10 PRINT 1", "20 GOTO 10"}) + eof,
             "   1", "   1"},
        Case{"a lone CR in a CR LF file ends a line", "!A PRINT 1\r\nPRINT 2\rGOTO !A\r\n" + eof,
             CrLf({"10 PRINT 1", "20 PRINT 2", "30 GOTO 10"}) + eof, "   1", "   1"},
        Case{"LF CR is two line ends, the empty line between skipped", "!A X\n\rGOTO !A\n" + eof,
             CrLf({"10 X", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"a line that begins with 0Fh is skipped",
             CrLf({"\x0f!A PRINT", "!B PRINT", "GOTO !B"}) + eof, CrLf({"10 PRINT", "20 GOTO 10"}) + eof,
             "   1", "   1"},
        Case{"a \"!\" after a letter is copied, as the type suffix of a name", CrLf({"!START X!=1:PRINT X!"}) + eof,
             CrLf({"10 X!=1:PRINT X!"}) + eof, "   1", "   0"},
        Case{"after a comma or a blank it begins a reference",
             CrLf({"!A PRINT A,!B", "!B ON K GOTO !A, !B,!C", "!C END"}) + eof,
             CrLf({"10 PRINT A,20", "20 ON K GOTO 10, 20,30", "30 END"}) + eof, "   3", "   4"},
        Case{"strings protect their \"!\"; a reference after them is replaced",
             CrLf({"!A PRINT \"GO !A\" !A", "PRINT \"!A"}) + eof,
             CrLf({"10 PRINT \"GO !A\" 10", "20 PRINT \"!A"}) + eof, "   1", "   1"},
        Case{"remarks are not protected", CrLf({"!START CLS", "REM SEE !START"}) + eof,
             CrLf({"10 CLS", "20 REM SEE 10"}) + eof, "   1", "   1"},
        Case{"the terminator after a reference stays",
             CrLf({"!A GOTO !A'BACK", "GOSUB !A:END", "ON X GOTO !A,!A"}) + eof,
             CrLf({"10 GOTO 10'BACK", "20 GOSUB 10:END", "30 ON X GOTO 10,10"}) + eof, "   1",
             "   4"},
        Case{"!A !B: a definition, then a reference, which BASIC would read as part of the line number",
             CrLf({"!A !B", "!B END"}) + eof, CrLf({"10 20", "20 END"}) + eof, "   2", "   1", "",
             "PROG.TGS:1: line 10 begins with a number, which BASIC would read as part of the line number\n", false},
        Case{"so does a number after blanks", CrLf({"!A   5 PRINT", "PRINT .5"}) + eof,
             CrLf({"10   5 PRINT", "20 PRINT .5"}) + eof, "   1", "   0", "",
             "PROG.TGS:1: line 10 begins with a number, which BASIC would read as part of the line number\n", false},
        Case{"one of two blanks after a definition stays", CrLf({"!LOOP  PRINT X"}) + eof,
             CrLf({"10  PRINT X"}) + eof, "   1", "   0"},
        Case{"leading blanks stay, a definition after them goes with its blank",
             CrLf({"   !A PRINT 1", "\tGOTO !A"}) + eof, CrLf({"10    PRINT 1", "20  GOTO 10"}) + eof,
             "   1", "   1"},
        Case{"a reference to nothing becomes 0", CrLf({"GOTO !NOWHERE"}) + eof,
             CrLf({"10 GOTO 0"}) + eof, "   0", "   0", "\r\n" + Undefined("!NOWHERE        "),
             "PROG.TGS:1: label !NOWHERE not defined, 0 substituted\n", false},
        Case{"one CR LF before the first undefined label only",
             CrLf({"GOTO !X", "", "GOTO !Y:GOTO !X"}) + eof,
             CrLf({"10 GOTO 0", "20 GOTO 0:GOTO 0"}) + eof, "   0", "   0",
             "\r\n" + Undefined("!X              ") + Undefined("!Y              ") +
                 Undefined("!X              "),
             "PROG.TGS:1: label !X not defined, 0 substituted\n"
             "PROG.TGS:3: label !Y not defined, 0 substituted\n"
             "PROG.TGS:3: label !X not defined, 0 substituted\n",
             false},
        Case{"labels differ in case: the error stream names the near miss",
             CrLf({"!Top PRINT", "GOTO !TOP", "GOTO !top2"}) + eof, CrLf({"10 PRINT", "20 GOTO 0", "30 GOTO 0"}) + eof,
             "   1", "   0", "\r\n" + Undefined("!TOP            ") + Undefined("!top2           "),
             "PROG.TGS:2: label !TOP not defined, 0 substituted (did you mean !Top?)\n"
             "PROG.TGS:3: label !top2 not defined, 0 substituted\n",
             false},
        Case{"a reference glued to a jump keyword is reported and left as it is",
             CrLf({"!A IF X THEN!A ELSE!A", "GOSUB!A:goto!A", "RESTORE!A:RESUME!A:RUN!LONGER.NAME'X"}) + eof,
             CrLf({"10 IF X THEN!A ELSE!A", "20 GOSUB!A:goto!A", "30 RESTORE!A:RESUME!A:RUN!LONGER.NAME'X"}) + eof,
             "   1", "   0", "",
             "PROG.TGS:1: label reference !A right after THEN is not replaced (put a blank before it)\n"
             "PROG.TGS:1: label reference !A right after ELSE is not replaced (put a blank before it)\n"
             "PROG.TGS:2: label reference !A right after GOSUB is not replaced (put a blank before it)\n"
             "PROG.TGS:2: label reference !A right after goto is not replaced (put a blank before it)\n"
             "PROG.TGS:3: label reference !A right after RESTORE is not replaced (put a blank before it)\n"
             "PROG.TGS:3: label reference !A right after RESUME is not replaced (put a blank before it)\n"
             "PROG.TGS:3: label reference !LONGER.NAME right after RUN is not replaced (put a blank before it)\n",
             false},
        Case{"but not in a string, a remark, a longer name, or with no label after it",
             CrLf({"PRINT \"GOTO!A\":X=1 'GOTO!A", "REM GOTO!A", "RUNGOTO!=1:ARUN!=2:GOTO! 10:PRINT GOTO!"}) + eof,
             CrLf({"10 PRINT \"GOTO!A\":X=1 'GOTO!A", "20 REM GOTO!A", "30 RUNGOTO!=1:ARUN!=2:GOTO! 10:PRINT GOTO!"}) + eof,
             "   0", "   0"},
        Case{"a label holding \"$\" is shown whole", CrLf({"GOTO !A$B"}) + eof,
             CrLf({"10 GOTO 0"}) + eof, "   0", "   0", "\r\n" + Undefined("!A$B            "),
             "PROG.TGS:1: label !A$B not defined, 0 substituted\n", false},
        Case{"a 17-character reference: first 16 looked up, the rest and its blank dropped",
             CrLf({"!ABCDEFGHIJKLMNO END", "IF X THEN !ABCDEFGHIJKLMNOP ELSE 0"}) + eof,
             CrLf({"10 END", "20 IF X THEN 10ELSE 0"}) + eof, "   1", "   1",
             "\r\nWarning: Label(s) exceeding maximum length (16) found. Label(s) truncated.\r\n",
             "PROG.TGS:2: label !ABCDEFGHIJKLMNOP cut to 16 characters: !ABCDEFGHIJKLMNO\n", false},
        Case{"control characters of a label show as \"?\" on the error stream", CrLf({"GOTO !A\x1b[2J"}) + eof,
             CrLf({"10 GOTO 0"}) + eof, "   0", "   0", "\r\n" + Undefined("!A\x1b[2J          "),
             "PROG.TGS:1: label !A?[2J not defined, 0 substituted\n", false},
        Case{"a label of exactly 16 characters is whole",
             CrLf({"!ABCDEFGHIJKLMNO END", "GOTO !ABCDEFGHIJKLMNO"}) + eof,
             CrLf({"10 END", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"the same label twice: the first one counts, the second is a warning",
             CrLf({"!A PRINT 1", "!A PRINT 2", "GOTO !A"}) + eof,
             CrLf({"10 PRINT 1", "20 PRINT 2", "30 GOTO 10"}) + eof, "   2", "   1", "",
             "PROG.TGS:2: label !A defined again: references go to its first definition, line 1\n"},
        Case{"a definition ends at a colon, in both passes",
             CrLf({"!A:PRINT 1", "!B,", "GOTO !A:GOTO !B"}) + eof,
             CrLf({"10 :PRINT 1", "20 ,", "30 GOTO 10:GOTO 20"}) + eof, "   2", "   2"},
        Case{"a definition alone on its line gets a remark, which BASIC keeps",
             CrLf({"!TOP", "GOTO !TOP"}) + eof, CrLf({"10 REM", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"so does one followed by blanks and TABs", CrLf({"  !TOP \t ", "\t!NEXT\t", "GOTO !TOP"}) + eof,
             CrLf({"10     REM", "20  REM", "30 GOTO 10"}) + eof, "   2", "   1"},
        Case{"a definition before a colon or an apostrophe needs none", CrLf({"!A:", "!B'", "GOTO !A"}) + eof,
             CrLf({"10 :", "20 '", "30 GOTO 10"}) + eof, "   2", "   1"},
        Case{"lines ended by LF alone come out ended by CR LF",
             "!TOP\nPRINT 1\nGOTO !TOP\n" + eof, CrLf({"10 REM", "20 PRINT 1", "30 GOTO 10"}) + eof, "   1",
             "   1"},
        Case{"a TAB is a blank", CrLf({"!A\tPRINT\t1", "GOTO\t!A"}) + eof,
             CrLf({"10 PRINT 1", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"blank lines get no number", CrLf({"!A X", "", "   ", "\t", "GOTO !A"}) + eof,
             CrLf({"10 X", "20 GOTO 10"}) + eof, "   1", "   1"},
        Case{"a line of 300 bytes is one line, reported as too long for BASIC",
             CrLf({"REM " + std::string(294, 'X'), "PRINT"}) + eof,
             CrLf({"10 REM " + std::string(294, 'X'), "20 PRINT"}) + eof, "   0", "   0", "",
             "PROG.TGS:1: line 10 is 301 characters long, more than BASIC loads (255)\n", false},
        Case{"a line of 255 characters is loaded by BASIC",
             CrLf({"REM " + std::string(248, 'X')}) + eof, CrLf({"10 REM " + std::string(248, 'X')}) + eof,
             "   0", "   0"},
        Case{"a label after byte 255 is translated; one in a string that began before it is not",
             CrLf({"!A PRINT \"" + std::string(260, 'X') + " !A\" !A"}) + eof,
             CrLf({"10 PRINT \"" + std::string(260, 'X') + " !A\" 10"}) + eof, "   1", "   1", "",
             "PROG.TGS:1: line 10 is 277 characters long, more than BASIC loads (255)\n", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// Builds a source of `count` lines "REM" followed by `tail`.
std::string RemLines(std::size_t count, const std::string& tail = {}) {
    std::string text;
    // Each REM line takes one line number, so with the default numbering the first line of `tail`
    // is numbered (count + 1) × 10, for example 1010 after 100 lines.
    for (std::size_t i = 0; i < count; ++i) text += "REM\r\n";
    return text + tail;
}

TEST(Translation, ALongOutputLineKeepsEveryReferenceAndItsLineEnd) {
    // A 221-byte ON ... GOTO line of 70 references to line 1010 grows to
    // 364 characters: written whole, and reported as too long for BASIC.
    std::string refs = "!A";
    // Seventy references in all: "!A" and 69 more, each after a comma.
    for (int i = 1; i < 70; ++i) refs += ",!A";
    ScratchFolder a;
    a.put("PROG.TGS", RemLines(100, CrLf({"!A REM", "ON X GOTO " + refs, "PRINT"})) + eof);
    TagnRun run = RunTagn(a, "PROG");
    ASSERT_TRUE(run.output);
    // The expected numbers mirror the references: 1010 followed by 69 more.
    std::string numbers = "1010";
    for (int i = 1; i < 70; ++i) numbers += ",1010";
    // Checking the tail with its CR LFs shows that all 70 numbers are written and that the long
    // line is still ended before the next one.
    EXPECT_TRUE(run.output->ends_with("\r\n1010 REM\r\n1020 ON X GOTO " + numbers + "\r\n1030 PRINT\r\n" + eof));
    // One label found and 70 references substituted, shown as "  70" in the four-column field.
    EXPECT_EQ(run.console, ConsoleOfRun("   1", "  70"));
    EXPECT_EQ(run.errors, "PROG.TGS:102: line 1020 is 364 characters long, more than BASIC loads (255)\n");
    // The output is complete, yet the run is not done; its only error line is the length report.
    EXPECT_FALSE(run.done);
}

TEST(Translation, ASubstitutionCountAbove9999IsShownWhole) {
    std::string line = "GOTO";
    // 80 references per line over 125 lines give 10,000 substitutions, one digit more than the
    // four-column field holds.
    for (int i = 0; i < 80; ++i) line += " !A";
    // The definition on the first line makes every reference resolve, so each one is counted as
    // substituted.
    std::string source = "!A END\r\n";
    // Each reference follows a blank, so none is glued to the GOTO keyword.
    for (int i = 0; i < 125; ++i) source += line + "\r\n";
    ScratchFolder a;
    a.put("PROG.TGS", source + eof);
    TagnRun run = RunTagn(a, "PROG");
    // The substitution count is expected in full as "10000", not cut to four columns.
    EXPECT_EQ(run.console, ConsoleOfRun("   1", "10000"));
}

TEST(Translation, The6552ndLineIsNumbered65520) {
    ScratchFolder a;
    // 6550 REM lines plus two make 6552 lines. With start 10 and step 10, the last is 10 + 6551 ×
    // 10 = 65520, and !LAST, one line before it, is 65510.
    a.put("PROG.TGS", RemLines(6550, CrLf({"!LAST END", "GOTO !LAST"})) + eof);
    TagnRun run = RunTagn(a, "PROG");
    ASSERT_TRUE(run.output);
    // ends_with checks only the last two lines and the end-of-file byte, leaving the REM lines
    // unchecked.
    EXPECT_TRUE(run.output->ends_with("\r\n65510 END\r\n65520 GOTO 65510\r\n" + eof));
    EXPECT_EQ(run.console, ConsoleOfRun("   1", "   1"));
}

TEST(Translation, MoreLinesThanLineNumbersCanHoldEndWithoutTouchingTheOutput) {
    ScratchFolder a;
    // 6553 lines is one more than the default numbering fits.
    a.put("PROG.TGS", RemLines(6553) + eof);
    // A PROG.BAS that already exists must keep its bytes, because the refused run writes nothing.
    a.put("PROG.BAS", "old");
    TagnRun run = RunTagn(a, "PROG");
    // run.output holds the file's bytes afterwards, so "old" means the file was neither replaced
    // nor removed.
    EXPECT_EQ(run.output, "old");
    // The console shows only the banner, a CR LF and the refusal; neither pass reports.
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" +
                               "\r\nFile cannot be processed, has more than 6552 lines.\r\n");
}

TEST(Numbering, StartAndStepNumberTheLinesAndTheReferences) {
    ScratchFolder a;
    a.put("PROG.TGS", CrLf({"!START CLS", "", "GOSUB !SHOW", "GOTO !START", "!SHOW RETURN"}) + eof);
    // With start 1000 and step 5, the blank line is skipped, so the other four lines take 1000,
    // 1005, 1010 and 1015, and GOSUB !SHOW becomes 1015.
    TagnRun run = RunTagn(a, "PROG", {}, "PROG.BAS", nullptr, tagn::Numbering{1000, 5});
    EXPECT_EQ(run.output, CrLf({"1000 CLS", "1005 GOSUB 1015", "1010 GOTO 1000", "1015 RETURN"}) + eof);
    EXPECT_TRUE(run.done);
}

TEST(Numbering, TheLineLimitFollowsFromStartAndStep) {
    // From 65,000 in steps of 10, 53 lines fit: the last is 65,520.
    ScratchFolder a;
    // 52 REM lines and the labelled line make 53 lines. The last is 65000 + 52 × 10 = 65520, and
    // its GOTO resolves to itself.
    a.put("PROG.TGS", RemLines(52, CrLf({"!L GOTO !L"})) + eof);
    TagnRun run = RunTagn(a, "PROG", {}, "PROG.BAS", nullptr, tagn::Numbering{65000, 10});
    ASSERT_TRUE(run.output);
    EXPECT_TRUE(run.output->ends_with("\r\n65510 REM\r\n65520 GOTO 65520\r\n" + eof));

    ScratchFolder b;
    // 54 lines is one past the limit, so the run is refused, PROG.BAS is left as it was and the
    // outcome is not done.
    b.put("PROG.TGS", RemLines(54) + eof);
    b.put("PROG.BAS", "old");
    run = RunTagn(b, "PROG", {}, "PROG.BAS", nullptr, tagn::Numbering{65000, 10});
    EXPECT_EQ(run.output, "old");
    // The refusal names the limit worked out from start and step, 53, not the default 6552.
    EXPECT_EQ(run.console,
              std::string(banner) + "\r\n" + "\r\nFile cannot be processed, has more than 53 lines.\r\n");
    EXPECT_FALSE(run.done);

    // A single line numbered 65,529 fits; steps of 65,529 give one line.
    ScratchFolder c;
    c.put("PROG.TGS", CrLf({"!L GOTO !L"}) + eof);
    // A second line would be numbered 65529 + 65529 = 131058, so only one line fits; its
    // self-reference resolves to 65529.
    run = RunTagn(c, "PROG", {}, "PROG.BAS", nullptr, tagn::Numbering{65529, 65529});
    EXPECT_EQ(run.output, CrLf({"65529 GOTO 65529"}) + eof);
}

}  // namespace
}  // namespace tagn_test
