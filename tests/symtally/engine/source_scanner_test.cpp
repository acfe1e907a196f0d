// The source scanner: which keys each kind of source line records, in the
// order the scan records them, and how the line range and the reading of
// lines work.
#include <gtest/gtest.h>

#include "devices/byte_file.h"
#include "symtally/engine/source_scanner.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

// Scans `source` (saved on drive A:) over the given range with the
// delivered word list and returns the keys in the order they were recorded.
struct ScanResult {
    std::vector<std::string> keys;
    long linesRead = 0;
    std::string progress;  // the latest progress text
};

ScanResult scanSource(EngineMachine& m, const std::string& source, const std::string& beginning = "0    ",
                      const std::string& ending = "65529") {
    m.putFile('A', "PROG.BAS", source);
    platform::ByteFileReader file;
    EXPECT_EQ(file.open(m.drives, 'A', "PROG.BAS"), 0);
    ProgramReader program(file);
    ScanResult result;
    SourceScanner scanner(m.host(), m.e());
    scanner.recordedKeys = &result.keys;
    scanner.scan(program, beginning, ending);
    result.linesRead = m.e().linesRead;
    result.progress = m.progress();
    return result;
}

TEST(SourceScanner, RecordsTheKeysOfEachKindOfLine) {
    EngineMachine m;
    m.loadWords();
    struct Case {
        const char* line;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"10 REM GOTO 100", {}},
        {"10 'GOTO 100", {}},
        {"10 REMARK:GOTO 100", {}},
        {"10 \tREM GOTO 100", {}},  // BASIC lists the line number right before the tab
        {"10 A=1:REM B", {"A"}},
        {"10 A=1 ' B", {"A"}},
        {"20 IF A THEN 100 ELSE 200", {"A", "  100", "  200"}},
        {"30 ON X GOSUB 1000, 2000", {"X", " 1000", " 2000"}},
        {"30 ON X GOTO 10,20,30", {"X", "   10", "   20", "   30"}},
        {"40 RESUME 0", {"    0"}},
        {"50 A B=1", {"AB"}},
        {"60 X=1E10", {"X", "E10"}},
        {"70 X=&H1F", {"X"}},
        {"80 PRINT A\\B", {"A"}},
        {"90 PRINT \"GOTO 5\";A", {"A"}},
        {"95 PRINT \"ABC", {}},
        {"100 DATA 1,X,3:Y=2", {"Y"}},
        {"105 DATA 1,X,3", {}},
        {"106 DATA \"A:B\",C:D=1", {"D"}},  // a quoted item may hold a colon
        {"110 DIM A$(10),B(5)", {"A$(", "B("}},
        {"120 DEF FNA(X)=X*2", {"FNA(", "X", "X"}},
        {"130 ERASE A,B:C=1", {"A(", "B(", "C"}},
        {"140 A=A+1", {"A", "A"}},
        {"150 GOTO100", {"GOTO100"}},
        {"160 TOTAL=0", {"TOTAL"}},
        {"170 a=b", {"A", "B"}},  // read as BASIC holds it: folded to capitals
        {"180 X%=Y#+Z!:N$=INKEY$", {"X%", "Y#", "Z!", "N$"}},
        {"190 GOTO 123456", {"23456"}},  // a longer digit string keeps its last 5
        {"200 ON ERROR GOTO 9000", {" 9000"}},
        {"210 IF X THEN PRINT Y ELSE 30", {"X", "Y", "   30"}},
        {"220 GOSUB 500:X=1", {"  500", "X"}},
        {"230 PRINT CHR$(65);LEFT$(A$,2)", {"A$"}},
        {"240 OPEN \"O\",#1,\"F.DAT\":PRINT #1,T", {"T"}},
        {"250 X=-3.5E-2+.5", {"X", "E"}},
        {"260 X=Y(I,J)+Z(K)", {"X", "Y(", "I", "J", "Z(", "K"}},
        {"A=1", {"A"}},  // no blank: line 0, scanned from its first character
        {"270 IF A=B GOTO 10 ELSE GOSUB 20:END", {"A", "B", "   10", "   20"}},
        // Only a comma keeps the line references going: any other sign ends
        // them, a type suffix and a quote included.
        {"280 ON X GOTO 10,20:30", {"X", "   10", "   20"}},
        {"290 ON X GOTO 10,%20", {"X", "   10"}},
        {"300 ON X GOTO 10,\"\"20", {"X", "   10"}},
        {"310 ON X GOTO 10,(20)", {"X", "   10"}},
    };
    for (const Case& c : cases) {
        clearTable(m.e().table);
        EXPECT_EQ(scanSource(m, std::string(c.line) + "\r\n").keys, c.keys) << c.line;
    }
}

// A tab ends the line number as a blank does, and goes with it: the line
// is filed under its number and scanned from the character after the tab.
TEST(SourceScanner, ATabEndsTheLineNumberAsABlankDoes) {
    EngineMachine m;
    m.loadWords();
    const ScanResult r = scanSource(m, "40\tGOTO 999\r\n50\tX=1:REM\r\n60\tREM Y\r\n70\t'Z\r\n80 \tW=2\r\n");
    EXPECT_EQ(r.keys, (std::vector<std::string>{"  999", "X", "W"}));
    const ReferenceTable& t = m.e().table;
    ASSERT_EQ(t.symbolCount, 3);
    EXPECT_EQ(t.entry(0).references, "40   ");
    EXPECT_EQ(t.entry(1).references, "80   ");
    EXPECT_EQ(t.entry(2).references, "50   ");
    for (long line : {40, 50, 60, 70, 80}) EXPECT_TRUE(m.e().scanned.has(line)) << line;
    EXPECT_FALSE(m.e().scanned.has(0));
}

// The text ahead of the program: a UTF-8 byte-order mark is not part of it;
// a physical line longer than 255 characters is read as BASIC holds it as a
// whole (its remark stays a remark in every piece) and then cut.
TEST(SourceScanner, ReadsTheTextOfTheFileAsBasicHoldsIt) {
    EngineMachine m;
    m.loadWords();
    ScanResult r = scanSource(m, "\xEF\xBB\xBF" "10 GOTO 20\r\n20 END\r\n");
    EXPECT_EQ(r.keys, (std::vector<std::string>{"   20"}));
    EXPECT_EQ(m.e().table.entry(0).references, "10   ");
    EXPECT_TRUE(m.e().scanned.has(10));
    EXPECT_FALSE(m.e().scanned.has(0));

    EngineMachine l;
    l.loadWords();
    const std::string remark(400, 'x');
    r = scanSource(l, "10 a=1:rem " + remark + " y\r\n20 b=2 'c " + remark + " d\r\n");
    EXPECT_EQ(r.keys, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.linesRead, 4);
}

TEST(SourceScanner, KeepsTheLineNumbersOfEachReference) {
    EngineMachine m;
    m.loadWords();
    scanSource(m, "140 A=A+1\r\n150 B=A\r\nA=2\r\n");
    const ReferenceTable& t = m.e().table;
    ASSERT_EQ(t.symbolCount, 2);
    EXPECT_EQ(t.entry(0).key, "A");
    EXPECT_EQ(t.entry(0).references, "140  140  150  0    ");
    EXPECT_EQ(t.entry(1).references, "150  ");
    EXPECT_EQ(t.referenceCount, 5);
}

// A blank does not end a name, so the digits after GOTO join it.
TEST(SourceScanner, WithoutReservedWordsEveryKeywordIsAName) {
    EngineMachine m;
    m.loadWords("\\\r\n");
    EXPECT_EQ(scanSource(m, "10 PRINT X:GOTO 20\r\n").keys, (std::vector<std::string>{"PRINTX", "GOTO20"}));
}

TEST(SourceScanner, ScansOnlyTheRequestedRange) {
    EngineMachine m;
    m.loadWords();
    const std::string source = "10 A=1\r\n20 B=2\r\n30 C=3\r\n40 D=4\r\n50 E=5\r\n";
    auto r = scanSource(m, source, "20   ", "30   ");
    EXPECT_EQ(r.keys, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(r.linesRead, 4);  // 10 read and passed over, 40 read and ends the scan
    EXPECT_NE(r.progress.find("  Processing Line No.  30"), std::string::npos) << r.progress;

    EngineMachine below;
    below.loadWords();
    r = scanSource(below, source, "45   ", "65529");
    EXPECT_EQ(r.keys, (std::vector<std::string>{"E"}));
    EXPECT_EQ(r.linesRead, 5);

    EngineMachine none;
    none.loadWords();
    r = scanSource(none, source, "100  ", "65529");
    EXPECT_TRUE(r.keys.empty());
    EXPECT_EQ(r.linesRead, 5);
    EXPECT_NE(r.progress.find("  Reading Line No.  50"), std::string::npos) << r.progress;
}

TEST(SourceScanner, ReadsLinesAsTheFileGivesThem) {
    EngineMachine m;
    m.loadWords();
    // An empty file: nothing read.
    EXPECT_EQ(scanSource(m, "").linesRead, 0);
    // Everything after a Ctrl-Z is not read.
    EXPECT_EQ(scanSource(m, "10 A=1\r\n20 B=1\r\n\x1a" "30 C=1\r\n").keys, (std::vector<std::string>{"A", "B"}));
    // A line of more than 255 characters goes on as the next line, which
    // has its own line number (here the number before its first blank).
    EngineMachine l;
    l.loadWords();
    std::string longLine = "10 A=1:" + std::string(248, ':') + "7 B=2\r\n";
    ASSERT_GT(longLine.size(), 257u);
    auto r = scanSource(l, longLine);
    EXPECT_EQ(r.linesRead, 2);
    EXPECT_EQ(r.keys, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(l.e().table.entry(1).references, "7    ");
    // A line of exactly 255 characters is one line, its line end with it;
    // a CR or an LF alone ends a line too.
    EngineMachine e;
    e.loadWords();
    std::string exact = "10 A=1:" + std::string(247, ':') + "B\r\n20 C=1\n30 D=1\r40 E=1";
    ASSERT_EQ(exact.find('\r'), 255u);
    r = scanSource(e, exact);
    EXPECT_EQ(r.linesRead, 4);
    EXPECT_EQ(r.keys, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

}  // namespace
}  // namespace symtally::testing

namespace symtally::testing {
namespace {

// The lines of the program, for the check of line references: with the
// check, every line of the file, also those after the range (read, but not
// counted as read); a number that is not whole, or a line that does not
// begin with its number, names no line.
TEST(SourceScanner, NotesTheLinesOfTheProgram) {
    EngineMachine m;
    m.loadWords();
    m.e().checkJumps = true;
    scanSource(m, "10 A=1\r\n20 REM\r\n25.5 B=2\r\n30 C=3\r\n40 D=4\r\n 5 E=5\r\nF=6\r\n50 G=7\r\n", "20   ", "30   ");
    const ScannedLines& lines = m.e().scanned;
    EXPECT_EQ(lines.count, 3);
    EXPECT_EQ(lines.seen, 8);
    for (long line : {10, 20, 30, 40, 50}) EXPECT_TRUE(lines.has(line)) << line;
    for (long line : {0, 5, 25, 26, -1, 65536}) EXPECT_FALSE(lines.has(line)) << line;
    EXPECT_EQ(m.e().linesRead, 5);  // 40 was read and ended the scan
}

// The jumps the check judges: every line number BASIC stores as one after
// GOTO, GOSUB, THEN, ELSE, RESUME, RESTORE, RUN and RETURN (also where the
// listing has no key for it), and a target 0 but for RESUME 0 and ON ERROR
// GOTO 0.
TEST(SourceScanner, FindsEveryJumpTarget) {
    struct Case {
        const char* line;
        std::vector<long> targets;
    };
    const Case cases[] = {
        {"10 IF A THEN 100 ELSE 200", {100, 200}},
        {"10 ON X GOSUB 1000, 2000 ,3000", {1000, 2000, 3000}},
        {"10 RESTORE 40:RUN 50:RETURN 60", {40, 50, 60}},
        {"10 restore 40:run 50:return 60", {40, 50, 60}},
        {"10 RESTORE:RUN:RETURN:RUN \"X\"", {}},
        {"10 GOTO 0:GOSUB 0", {0, 0}},
        {"10 IF X THEN 0 ELSE 0", {0, 0}},
        {"10 ON ERROR GOTO 0:RESUME 0:RESUME 100:RESUME NEXT", {100}},
        {"10 ON  ERROR  GOTO 0:ON X GOTO 0", {0}},
        {"10 go to 70:ON X GO TO 80,90", {70, 80, 90}},
        {"10 GOTO 123456", {123456}},
        {"10 GOTO\t100:GOTO 1 0", {100, 10}},
        {"10 GOTO X:GOTO 20A:PRINT 30:X=GOTO50", {20}},
        {"10 PRINT \"GOTO 5\":REM GOTO 6", {}},
        {"10 DATA GOTO 5:GOTO 7 ' GOTO 8", {7}},
        // A line the listing takes for a remark, but BASIC does not.
        {"10 REMARK:GOTO 70", {70}},
        {"10 REM:GOTO 70", {}},
    };
    for (const Case& c : cases) {
        EngineMachine m;
        m.loadWords();
        m.e().checkJumps = true;
        scanSource(m, std::string(c.line) + "\r\n");
        std::vector<long> targets;
        for (const JumpReference& jump : m.e().scanned.jumps) {
            targets.push_back(jump.target);
            EXPECT_EQ(jump.line, 10.0f);
        }
        EXPECT_EQ(targets, c.targets) << c.line;
    }
}

}  // namespace
}  // namespace symtally::testing
