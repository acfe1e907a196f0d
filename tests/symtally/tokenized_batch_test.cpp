// Programs that BASIC saved in its binary or protected form are listed as
// the text that BASIC lists for them: the print file of a batch run is the
// one of the text form, byte for byte.
#include <cstdlib>

#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

std::string tokenizedFixture(const std::string& name) { return readFile(fixture("tokenized/" + name)); }

// The print file of `symtally --batch PROG.BAS` with `bytes` as PROG.BAS.
std::string printedFor(const std::string& bytes) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    r.putBytes('A', "PROG.BAS", bytes);
    std::vector<std::string> args;
    for (char d : std::string("ABCD")) args.insert(args.end(), {"--drive", std::string(1, d) + "=" + r.drive(d).string()});
    args.insert(args.end(), {"--printer", (r.root / "out.prn").string(), "--clock", "12-05-1983 10:15:20", "--batch",
                             "PROG.BAS"});
    const test_support::RunResult run =
        test_support::runProgram(SYMTALLY_BIN, args, test_support::inFolder(r.drive('A')));
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(r.root / "out.prn");
}

TEST(TokenizedBatch, BinaryAndProtectedFormsListAsTheirText) {
    for (const std::string name : {"HURKLE", "AMAZING"}) {
        const std::string text = printedFor(tokenizedFixture(name + ".BAS"));
        EXPECT_GT(count(text, "Symbols Referenced:"), 0) << name;
        EXPECT_EQ(printedFor(tokenizedFixture(name + ".BIN")), text) << name;
        EXPECT_EQ(printedFor(tokenizedFixture(name + ".PRO")), text) << name;
    }
}

// With pcbasic at hand, programs are converted now: the binary and
// protected forms list as pcbasic's listing of them does.
TEST(TokenizedBatch, ListsAsPcbasicListsThem) {
    if (test_support::runCommand("command -v pcbasic >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "pcbasic is not installed";
    test_support::ScratchFolder folder{"symtally-pcbasic"};
    const fs::path root = folder.path();
    for (const std::string name : {"ALLTOKEN", "HURKLE"}) {
        writeFile(root / "text.bas", tokenizedFixture(name + ".BAS"));
        for (const char* form : {"B", "P"}) {
            const std::string command = "cd " + shellQuote(root.string()) + " && timeout 120 pcbasic --convert=" + form +
                                        " text.bas prog.bin >/dev/null 2>&1 && timeout 120 pcbasic --convert=A prog.bin "
                                        "listed.bas >/dev/null 2>&1";
            ASSERT_EQ(test_support::runCommand(command).status, 0) << command;
            EXPECT_EQ(printedFor(readFile(root / "prog.bin")), printedFor(readFile(root / "listed.bas")))
                << name << " " << form;
        }
    }
}

}  // namespace
}  // namespace symtally::e2e
