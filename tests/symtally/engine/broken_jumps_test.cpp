// The check of line references after the statistics: which targets are
// missing, what a range that covers only part of a program may judge, and
// how the block breaks pages.
#include <gtest/gtest.h>

#include "symtally/engine/report.h"
#include "symtally/engine/title_block.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

std::string rightJustified(long number) {
    std::string key = "    " + std::to_string(number);
    return key.substr(key.size() - 5);
}

const std::string rule(77, '=');
const std::string header = "Missing Line:  Referenced by Line Number:";
const std::string underline = "------------   " + std::string(62, '-');

std::string summary(const std::string& count) {
    return "Broken Jumps:" + std::string(17, ' ') + "Missing Line Numbers: " + count;
}

TEST(BrokenJumps, ListsEveryMissingTargetWithTheLinesThatNameIt) {
    struct Case {
        const char* what;
        std::vector<JumpReference> jumps;  // in the order of the scan
        std::vector<int> lines;            // the line numbers of the program
        long scanned;                      // fewer than its lines: the range left lines out
        std::string beginning, ending;
        std::vector<std::string> expected;
    };
    std::vector<JumpReference> tenLines;
    for (int line = 100; line < 200; line += 10) tenLines.push_back({300, static_cast<float>(line)});
    std::vector<JumpReference> whole = {{35, 50}, {50, 30}, {0, 70}, {99999, 60}, {65530, 60}, {0, 80}};
    whole.insert(whole.end(), tenLines.begin(), tenLines.end());
    const std::vector<int> program = {10, 20, 30, 40, 50, 60, 70, 80, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
    const Case cases[] = {
        {"whole program",
         whole,
         program,
         18,
         "1    ",
         "65529",
         {"", rule, summary(" 5 "), "", header, underline, referenceLine("    0", {"70", "80"}),
          referenceLine("   35", {"50"}),
          referenceLine("  300", {"100", "110", "120", "130", "140", "150", "160", "170", "180"}),
          referenceLine(" ", {"190"}), referenceLine("65530", {"60"}), "", referenceLine("99999", {"60"}), ""}},
        {"part of a program: every target is judged, from the lines of the range",
         {{35, 50}, {45, 50}, {60, 50}, {300, 40}, {10, 40}},
         {10, 40, 50, 60, 80},
         3,
         "40   ",
         "70   ",
         {"", rule, summary(" 3 "), "Lines 40 to 70 only: jumps from other lines are not checked.", "", header,
          underline, referenceLine("   35", {"50"}), referenceLine("   45", {"50"}), referenceLine("  300", {"40"}),
          ""}},
        {"part of a program, nothing missing",
         {{80, 50}},
         {40, 50, 80},
         2,
         "40   ",
         "70   ",
         {"", rule, summary(" none"), "Lines 40 to 70 only: jumps from other lines are not checked.", ""}},
        {"a range that holds the whole program says nothing of it",
         {{35, 50}},
         {40, 50},
         2,
         "40   ",
         "70   ",
         {"", rule, summary(" 1 "), "", header, underline, referenceLine("   35", {"50"}), ""}},
        {"no jumps at all", {}, {10}, 1, "1    ", "65529", {"", rule, summary(" none"), ""}},
    };
    for (const Case& c : cases) {
        EngineMachine m;
        ScannedLines& lines = m.e().scanned;
        for (int line : c.lines) lines.noteLine(static_cast<float>(line));
        lines.count = c.scanned;
        lines.jumps = c.jumps;
        printBrokenJumps(m.host(), m.e(), "PROG.BAS", c.beginning, c.ending);
        EXPECT_EQ(printedLines(m.printed()), c.expected) << c.what;
        EXPECT_EQ(m.e().pageNumber, 1) << c.what;
    }
}

// The pages of a printed listing, cut at each form feed, each as its lines.
std::vector<std::vector<std::string>> pagesOf(const std::string& printed) {
    std::vector<std::vector<std::string>> pages;
    std::size_t from = 0;
    for (;;) {
        const std::size_t ff = printed.find('\f', from);
        std::vector<std::string> lines = printedLines(printed.substr(from, ff == std::string::npos ? ff : ff - from));
        lines.pop_back();  // what follows the last line end
        pages.push_back(lines);
        if (ff == std::string::npos) break;
        from = ff + 1;
    }
    return pages;
}

// Every program size around the page breaks: `n` jumps, each to a line the
// program does not have, so that the listing and the block both have n
// lines. The block never makes a page longer than the fullest page of the
// listing itself, starts where its summary, header and first line fit, and
// begins each later page of it as the listing's later pages begin.
TEST(BrokenJumps, BreaksPagesAsTheListingDoes) {
    for (int n : {1, 30, 33, 34, 35, 36, 39, 40, 41, 75, 79, 84, 85, 86, 129, 300}) {
        EngineMachine m;
        for (int k = 1; k <= n; ++k) ASSERT_EQ(addReference(m.e().table, rightJustified(20000 + k), k), 0);
        for (int k = 1; k <= n; ++k) m.e().scanned.note(static_cast<float>(k));
        for (int k = 1; k <= n; ++k) m.e().scanned.jumps.push_back({20000 + k, static_cast<float>(k)});
        m.e().linesRead = n;
        printTitleBlock(m.host(), "PROG.BAS");
        printColumnHeader(m.host());
        printListing(m.host(), m.e(), "PROG.BAS");
        printStatistics(m.host(), m.e(), "1    ", "65529", n);
        printBrokenJumps(m.host(), m.e(), "PROG.BAS", "1    ", "65529");
        const auto pages = pagesOf(m.printed());

        int rows = 0, summaries = 0;
        bool inBlock = false;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto& lines = pages[p];
            EXPECT_LE(lines.size(), static_cast<std::size_t>(fullestPage)) << n << " page " << p + 1;
            if (p > 0) {
                ASSERT_GE(lines.size(), 3u);
                EXPECT_EQ(lines[0], "");
                EXPECT_NE(lines[1].find("Page " + std::to_string(p + 1) + " "), std::string::npos) << lines[1];
            }
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i] == summary(" " + std::to_string(n) + " ")) {
                    ++summaries;
                    inBlock = true;
                    // Right below its rule, which follows the statistics
                    // after an empty line, or a new page's header and its
                    // empty line.
                    ASSERT_GE(i, 2u);
                    EXPECT_EQ(lines[i - 1], rule);
                    EXPECT_EQ(lines[i - 2], "");
                    if (p > 0 && i < 10) {
                        EXPECT_EQ(i, 4u) << n;  // at the top of a page
                    }
                    ASSERT_LT(i + 4, lines.size()) << n << ": the header and a first line follow on its page";
                    EXPECT_EQ(lines[i + 2], header);
                    EXPECT_EQ(lines[i + 4], referenceLine(rightJustified(20001), {"1"})) << n;
                    continue;
                }
                if (inBlock && i == 3 && p > 0) {
                    EXPECT_EQ(lines[3], header) << n << " page " << p + 1;
                    EXPECT_EQ(lines[4], underline);
                    EXPECT_EQ(lines[5], "");
                }
                if (inBlock && lines[i].substr(0, 5) == rightJustified(20001 + rows)) ++rows;
            }
        }
        EXPECT_EQ(summaries, 1) << n;
        EXPECT_EQ(rows, n) << n;
        EXPECT_EQ(m.e().pageNumber, static_cast<int>(pages.size())) << n;
    }
}

}  // namespace
}  // namespace symtally::testing
