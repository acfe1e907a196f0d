// The tokeniser, judged by a real BASIC (PC-BASIC): every program of the
// corpus that it loads, and random lines, must be stored byte for byte as
// BASIC stores them; and the line numbers a line refers to are found where
// their text stands.
#include "basic/tokeniser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "basic/tokenized_program.h"
#include "support/pcbasic_judge.h"
#include "support/program_generator.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace basic {
namespace {

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

TEST(Tokeniser, FindsTheLineNumbersALineRefersTo) {
    struct Case {
        const char* line;
        std::vector<std::string> references;  // the text of each, in order
    };
    const Case cases[] = {
        {"10 GOTO 20", {"20"}},
        {"10 IF X THEN 100 ELSE 200", {"100", "200"}},
        {"10 IF X THEN100ELSE200", {}},  // THEN100ELSE200 is a name
        {"10 ON X GOTO 10, 20 ,30", {"10", "20", "30"}},
        {"10 ON X GO SUB 1 0,2", {"1 0", "2"}},
        {"10 GO  TO 5:GO TO 6", {"5", "6"}},
        {"10 IF ERL=100 OR ERL <> 2 0 THEN RESUME 30", {"100", "2 0", "30"}},
        {"10 LIST 10-20:LLIST -30:DELETE 40-", {"10", "20", "30", "40"}},
        {"10 RESTORE 5:RESUME 6:RUN 7:RETURN 8:EDIT 9:AUTO 10,20:RENUM 1,2,3", {"5", "6", "7", "8", "9", "10", "20", "1", "2", "3"}},
        {"10 GOTO 65529:GOTO 65530", {"65529", "6553", "0"}},
        {"10 PRINT \"GOTO 10\":REM GOTO 20", {}},
        {"10 DATA GOTO 10:GOTO 20 ' GOTO 30", {"20"}},
        {"10 GOTO 20 X 30", {"20"}},  // a name ends the run
        {"10 PRINT TAB(5) 20:GOTO TAB(1)2", {}},
        {"10 ON ERROR GOTO 0", {"0"}},
        {"10 ?X:GOTO .", {}},
    };
    for (const Case& c : cases) {
        const TokenizedLine line = tokenizeLine(c.line);
        EXPECT_TRUE(line.numbered) << c.line;
        EXPECT_EQ(line.number, 10u) << c.line;
        std::vector<std::string> found;
        for (const LineReference& r : line.references) {
            found.emplace_back(std::string_view(c.line).substr(r.at, r.length));
            std::string digits;
            for (char d : found.back())
                if (d != ' ') digits += d;
            EXPECT_EQ(std::to_string(r.number), digits) << c.line;
        }
        EXPECT_EQ(found, c.references) << c.line;
    }
    const TokenizedLine spaced = tokenizeLine("  1 2  PRINT");
    EXPECT_EQ(spaced.number, 12u);
    EXPECT_EQ(spaced.numberAt, 2u);
    EXPECT_EQ(spaced.numberLength, 3u);
    EXPECT_EQ(hex(spaced.tokens), "2091");  // one blank after the number is BASIC's
    EXPECT_FALSE(tokenizeLine("PRINT 10").numbered);
}

// The lines of a program in the binary form, split by their links (which
// are addresses with the program at 126Eh).
std::vector<std::string> linesOf(const std::string& program) {
    std::vector<std::string> lines;
    std::size_t at = 1;
    while (at + 1 < program.size()) {
        const unsigned link = static_cast<unsigned char>(program[at]) | static_cast<unsigned char>(program[at + 1]) << 8;
        if (link == 0) break;
        const std::size_t next = link - 0x126E + 1;
        if (next <= at || next > program.size()) break;
        lines.push_back(program.substr(at, next - at));
        at = next;
    }
    return lines;
}

// Stores each program with BASIC and with the tokeniser; both must agree,
// the links too. Programs that BASIC does not load are left out.
void expectStoredAsBasicStoresThem(const std::vector<std::pair<std::string, std::string>>& programs) {
    test_support::ScratchFolder folder{"basic-tokeniser"};
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        test_support::writeFile(folder.path() / ("P" + std::to_string(i) + ".BAS"), programs[i].second);
        commands.push_back("LOAD \"P" + std::to_string(i) + ".BAS\"");
        commands.push_back("SAVE \"P" + std::to_string(i) + ".BIN\"");
    }
    const std::vector<std::string> screens = basic_test::runBasic(folder.path().string(), commands);
    ASSERT_EQ(screens.size(), commands.size());
    int compared = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (!screens[2 * i].empty()) continue;  // BASIC did not load it
        std::string basic = test_support::readFile(folder.path() / ("P" + std::to_string(i) + ".BIN"));
        if (!basic.empty() && basic.back() == '\x1a') basic.pop_back();
        const std::string ours = tokenizeProgram(programs[i].second);
        if (ours == basic) {
            ++compared;
            continue;
        }
        const std::vector<std::string> a = linesOf(ours), b = linesOf(basic);
        for (std::size_t n = 0; n < std::min(a.size(), b.size()); ++n)
            if (a[n] != b[n]) {
                ADD_FAILURE() << programs[i].first << " line " << n << "\nours:  " << hex(a[n]) << "\nBASIC: " << hex(b[n]);
                break;
            }
        ADD_FAILURE() << programs[i].first << ": " << a.size() << " and " << b.size() << " lines";
    }
    // Most must load, or the comparison proves little.
    EXPECT_GE(compared * 4, static_cast<int>(programs.size()) * 3) << compared << " of " << programs.size();
}

std::vector<std::string> corpusNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BASIC_CORPUS))
        if (entry.path().extension() == ".BAS") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Tokeniser, StoresTheCorpusAsBasicDoes) {
    if (!basic_test::pcbasicInstalled()) GTEST_SKIP() << "pcbasic is not installed";
    std::vector<std::pair<std::string, std::string>> programs;
    for (const std::string& name : corpusNames())
        programs.emplace_back(name, test_support::readFile(std::filesystem::path(BASIC_CORPUS) / name));
    expectStoredAsBasicStoresThem(programs);
}

TEST(Tokeniser, StoresRandomLinesAsBasicDoes) {
    if (!basic_test::pcbasicInstalled()) GTEST_SKIP() << "pcbasic is not installed";
    basic_test::ProgramGenerator generator(1983);
    std::vector<std::pair<std::string, std::string>> programs;
    for (int p = 0, rounds = basic_test::judgeRounds(40); p < rounds; ++p) {
        std::string text;
        for (int line = 1; line <= 25; ++line) text += std::to_string(line * 10) + " " + generator.soup() + "\r\n";
        programs.emplace_back("random program " + std::to_string(p), text);
    }
    expectStoredAsBasicStoresThem(programs);
}

}  // namespace
}  // namespace basic
