// Classic public-domain programs, turned into label form by a script of our
// own (tests/tagn/corpus/to_labels.py) that also renumbers them on its own:
// TAGN's translation must be that renumbering byte for byte, and where the
// program needs no input, it must run in a real BASIC (PC-BASIC) exactly as
// the original does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tagn_folder.h"

namespace tagn_test {
namespace {

struct Program {
    const char* name;
    bool runs;  // needs no input: run both forms in PC-BASIC
};

class Corpus : public ::testing::TestWithParam<Program> {};

RunResult Pcbasic(const ScratchFolder& a, const std::string& file) {
    return runProgram("/usr/bin/timeout", {"120", "pcbasic", "--interface=none", "--run=" + file, "--quit=True",
                                           "-o", "STDOUT"},
                      inFolder(a.path()));
}

TEST_P(Corpus, TranslatesAsAnIndependentRenumberingAndRunsAlike) {
    const Program& p = GetParam();
    ScratchFolder a;
    const std::filesystem::path original = std::filesystem::path(BASIC_CORPUS) / (std::string(p.name) + ".BAS");
    a.put("ORIGINAL.BAS", test_support::readFile(original));
    RunResult convert = runProgram("/usr/bin/python3", {CORPUS_SCRIPT, "ORIGINAL.BAS", "PROG.TGS", "RENUM.BAS"},
                                   inFolder(a.path()));
    ASSERT_EQ(convert.status, 0) << convert.err;
    RunResult t = runProgram(TAGN_BINARY, {"PROG"}, inFolder(a.path()));
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.err, "");
    ASSERT_TRUE(a.read("PROG.BAS"));
    EXPECT_TRUE(*a.read("PROG.BAS") == *a.read("RENUM.BAS")) << p.name;

    if (!p.runs) return;
    if (runProgram("/bin/sh", {"-c", "command -v pcbasic"}).status != 0) GTEST_SKIP() << "pcbasic is not installed";
    const RunResult before = Pcbasic(a, "ORIGINAL.BAS");
    const RunResult after = Pcbasic(a, "PROG.BAS");
    EXPECT_FALSE(before.out.empty());
    EXPECT_EQ(after.out, before.out) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus,
                         ::testing::Values(Program{"3DPLOT", true}, Program{"CALENDAR", false},
                                           Program{"SINEWAVE", true}, Program{"WEEKDAY", false},
                                           Program{"SSTREK", false}, Program{"HAMMURAB", false}),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name) == "3DPLOT" ? std::string("PLOT3D") : std::string(info.param.name); });

}  // namespace
}  // namespace tagn_test
