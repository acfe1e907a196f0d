// Label programs of tagn/examples translated by the tagn binary and run by a
// real BASIC interpreter: the numbered program does what the labelled one
// meant. Each example prints "<<<" before and ">>>" after its output.
//
// bwbasic takes the CR LF lines and the end-of-file byte as TAGN writes them.
// It misreads remarks that begin with an apostrophe, so the examples use REM;
// it also rejects FOR ... NEXT on one line, which they avoid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tagn_folder.h"

namespace tagn_test {
namespace {

const char* const bwbasic = "/usr/bin/bwbasic";

// The text between the lines "<<<" and ">>>" of a run.
std::string ProgramOutput(const std::string& out) {
    std::size_t begin = out.find("<<<\n");
    std::size_t end = out.find(">>>\n");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "(no output)\n" + out;
    return out.substr(begin + 4, end - begin - 4);
}

std::string WithCrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result + '\x1a';
}

class Example : public ::testing::TestWithParam<const char*> {};

TEST_P(Example, RunsAsItsLabelledSourceMeant) {
    if (!std::filesystem::exists(bwbasic)) GTEST_SKIP() << "bwbasic is not installed at " << bwbasic;
    const std::string name = GetParam();
    const std::string source = test_support::readFile(std::filesystem::path(TAGN_EXAMPLES) / (name + ".TGS"));
    const std::string expected = test_support::readFile(std::filesystem::path(FIXTURES) / (name + ".OUT"));
    ASSERT_FALSE(source.empty());

    // The example as saved on this system (LF) and its CR LF twin: both give
    // CR LF lines.
    std::string numbered[2];
    int i = 0;
    for (const std::string& form : {source, WithCrLf(source)}) {
        ScratchFolder a;
        a.put(name + ".TGS", form);
        RunResult t = runProgram(TAGN_BINARY, {name}, inFolder(a.path()));
        ASSERT_EQ(t.status, 0);
        EXPECT_EQ(t.out.find("not defined"), std::string::npos) << t.out;
        std::optional<std::string> bas = a.read(name + ".BAS");
        ASSERT_TRUE(bas);
        numbered[i++] = *bas;

        RunResult run = runProgram("/usr/bin/timeout", {"20", bwbasic, name + ".BAS"}, inFolder(a.path()));
        EXPECT_EQ(ProgramOutput(run.out), expected) << *bas;
    }
    EXPECT_EQ(numbered[0], numbered[1]) << "LF and CR LF sources give one output";
}

INSTANTIATE_TEST_SUITE_P(Programs, Example, ::testing::Values("PRIMES", "SORT", "CHANGE"));

}  // namespace
}  // namespace tagn_test
