// The printed listing: reference lines of nine cells, the page breaks with
// their page headers, the empty line after every fifth line, and the
// statistics block.
#include <gtest/gtest.h>

#include <regex>

#include "symtally/engine/report.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> cells;
    for (int i = from; i <= to; ++i) cells.push_back(std::to_string(i));
    return cells;
}

void add(EngineMachine& m, const std::string& key, int from, int to) {
    for (int line = from; line <= to; ++line) ASSERT_EQ(addReference(m.e().table, key, line), 0);
}

bool isReferenceLine(const std::string& line) {
    return line.size() == 78 && line.substr(12, 3) == "   " && line[15] >= '0' && line[15] <= '9';
}

void expectPageHeader(const std::string& line, int page) {
    EXPECT_EQ(line.substr(0, 47), std::string("PROG.BAS - Cross Reference") + std::string(21, ' '));
    EXPECT_TRUE(std::regex_match(line.substr(47, 8), std::regex("\\d\\d:\\d\\d:\\d\\d"))) << line;
    EXPECT_EQ(line.substr(55), "    12/05/83    Page " + std::to_string(page) + " ");
}

TEST(Report, ColumnHeader) {
    EngineMachine m;
    printColumnHeader(m.host());
    EXPECT_EQ(m.printed(), "Symbol:        Referenced by Line Number:\r\n"
                           "------------   " + std::string(62, '-') + "\r\n");
}

TEST(Report, PrintsNineCellsALineAndCutsLongKeys) {
    EngineMachine m;
    add(m, "A", 1, 9);
    add(m, "B", 1, 10);
    add(m, "  100", 30, 30);
    add(m, "ZABCDEFGHIJKLMNOP", 65529, 65529);  // printed last, so its message stays
    printListing(m.host(), m.e(), "PROG.BAS");
    const std::vector<std::string> expected = {
        referenceLine("  100", {"30"}),
        referenceLine("A", numbers(1, 9)),
        referenceLine("B", numbers(1, 9)),
        referenceLine(" ", {"10"}),
        referenceLine("ZABCDEFGHIJK", {"65529"}),
        "",  // after the fifth line of the page
        "",
    };
    EXPECT_EQ(printedLines(m.printed()), expected);
    EXPECT_EQ(m.e().pageLines, 5);
    // The progress names the key being printed, cut the same way.
    EXPECT_EQ(m.progress(), "  Printing Reference = ZABCDEFGHIJK");
}

TEST(Report, BreaksPagesAfter40And45Lines) {
    EngineMachine m;
    const int keys = 40 + 45 + 2;
    for (int k = 1; k <= keys; ++k) add(m, "K" + std::string(k < 10 ? "0" : "") + std::to_string(k), k, k);
    printListing(m.host(), m.e(), "PROG.BAS");
    const auto lines = printedLines(m.printed());

    // Page 1: eight groups of five lines, an empty line after each group
    // but the last, which the page break follows at once.
    std::size_t i = 0;
    for (int k = 1; k <= 40; ++k) {
        EXPECT_EQ(lines[i++], referenceLine("K" + std::string(k < 10 ? "0" : "") + std::to_string(k), {std::to_string(k)}));
        if (k % 5 == 0 && k < 40) {
            EXPECT_EQ(lines[i++], "");
        }
    }
    for (int page = 2; page <= 3; ++page) {
        EXPECT_EQ(lines[i++], "\f");
        expectPageHeader(lines[i++], page);
        EXPECT_EQ(lines[i++], "");
        EXPECT_EQ(lines[i++], "Symbol:        Referenced by Line Number:");
        EXPECT_EQ(lines[i++].substr(0, 12), "------------");
        EXPECT_EQ(lines[i++], "");  // every later page begins with an empty line
        int onPage = 0;
        while (i < lines.size() && isReferenceLine(lines[i])) {
            ++i;
            if (++onPage % 5 == 0 && onPage < 45) {
                EXPECT_EQ(lines[i++], "");
            }
        }
        EXPECT_EQ(onPage, page == 2 ? 45 : 2);
    }
    EXPECT_EQ(m.e().pageNumber, 3);
    EXPECT_EQ(m.e().pageLines, 2);
}

TEST(Report, AKeyShowsAtMost900References) {
    EngineMachine m;
    add(m, "A", 1, 901);
    printListing(m.host(), m.e(), "PROG.BAS");
    const std::string printed = m.printed();
    int referenceLines = 0;
    for (const auto& line : printedLines(printed)) referenceLines += isReferenceLine(line);
    EXPECT_EQ(referenceLines, 100);
    EXPECT_NE(printed.find(referenceLine(" ", numbers(892, 900))), std::string::npos);
    EXPECT_EQ(printed.find("901  "), std::string::npos);

    printStatistics(m.host(), m.e(), "1    ", "65529", 3);
    EXPECT_NE(m.printed().find("References:  901 \r\n"), std::string::npos);
}

TEST(Report, StatisticsLineUpTheirCounts) {
    EngineMachine m;
    add(m, "A", 10, 12);
    add(m, "  100", 10, 10);
    printStatistics(m.host(), m.e(), "1    ", "65529", 12);
    const std::vector<std::string> expected = {
        "",
        std::string(77, '='),
        "Program Statistics:     Total Lines Read/Processed:  12 " + std::string(6, ' ') + "Beg Line: 1    ",
        std::string(32, ' ') + "Symbols Referenced:  2 " + std::string(7, ' ') + "End Line: 65529",
        std::string(40, ' ') + "References:  4 ",
        "",
    };
    EXPECT_EQ(printedLines(m.printed()), expected);
    // The three labels end in column 52.
    for (std::size_t l = 2; l <= 4; ++l) EXPECT_EQ(expected[l].substr(50, 2), ": ") << l;
}

TEST(Report, ATableWithoutSymbolsPrintsNoLines) {
    EngineMachine m;
    printListing(m.host(), m.e(), "PROG.BAS");
    EXPECT_EQ(m.printed(), "");
    printStatistics(m.host(), m.e(), "1    ", "65529", 0);
    EXPECT_NE(m.printed().find("Symbols Referenced:  0 "), std::string::npos);
    EXPECT_NE(m.printed().find("References:  0 "), std::string::npos);
}

}  // namespace
}  // namespace symtally::testing
