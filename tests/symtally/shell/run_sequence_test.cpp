// The run sequence: one print file for a whole run list, with not-found
// notices for missing programs and the printer faults it gets past.
#include <gtest/gtest.h>

#include <cstdlib>

#include "symtally/shell/run_sequence.h"
#include "tests/support/golden.h"
#include "tests/symtally/shell/engine_machine.h"

namespace symtally::testing {
namespace {

const std::string fixtures = ENGINE_FIXTURES;

struct RunOutcome {
    int status = -1;
    std::string printed;
};

// Runs the list (names with their ranges) on drive B: and returns how the
// program ended and what it printed. The word list is on drive A:.
RunOutcome runList(ShellEngineMachine& m, const std::vector<RunEntry>& entries) {
    m.putFile('A', "TALLYWDS.DAT", deliveredWords());
    RunList list{};
    for (std::size_t i = 0; i < entries.size(); ++i) list[i + 1] = entries[i];
    list[entries.size() + 1].name = "99";
    RunOutcome run;
    try {
        RunSequence(m.s(), list, "B:");
    } catch (const platform::ProgramEnd& end) {
        run.status = end.status;
    }
    run.printed = m.printed();
    return run;
}

std::string ledgerSource() { return readFile(fixtures + "/LEDGER.BAS"); }

std::string notFoundNotice(const std::string& name) {
    std::string notice;
    for (int i = 0; i < 20; ++i) notice += "\r\n";
    const std::string bangs(79, '!');
    return notice + bangs + "\r\nProgram = " + name + " Not Found\r\n" + bangs + "\r\n";
}

std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The whole print file of a realistic program, listed once in full and
// once for a range of its lines, checked by hand and kept.
TEST(RunSequence, PrintsTheLedgerAsKept) {
    ShellEngineMachine m;
    m.putFile('B', "LEDGER.BAS", ledgerSource());
    RunOutcome run = runList(m, {{"LEDGER.BAS", "1    ", "65529"}, {"LEDGER.BAS", "400  ", "820  "}});
    EXPECT_EQ(run.status, 0);
    test_support::expectGolden(fixtures + "/LEDGER.PRN", run.printed);
    EXPECT_EQ(m.pc.events().back(), "exit 0");
    EXPECT_NE(m.row(11).find("End Program"), std::string::npos);
}

TEST(RunSequence, MissingProgramsGetNoticesAndTheRunGoesOn) {
    ShellEngineMachine m;
    m.putFile('B', "GOOD.BAS", "10 A=1\r\n");
    RunOutcome run = runList(m, {{"MISS1.BAS", "1    ", "65529"}, {"GOOD.BAS", "1    ", "65529"}, {"MISS2.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, 0);
    const std::string notice1 = notFoundNotice("MISS1.BAS"), notice2 = notFoundNotice("MISS2.BAS");
    ASSERT_TRUE(run.printed.starts_with(notice1 + "\f\r\n"));
    const std::string tail = notice2 + "\f\r\n\f";
    ASSERT_TRUE(run.printed.ends_with(tail));
    const std::string good = run.printed.substr(notice1.size() + 3, run.printed.size() - notice1.size() - 3 - tail.size());
    EXPECT_TRUE(good.starts_with(std::string("* ") + "* * "));
    EXPECT_NE(good.find("Program: GOOD.BAS  Cross Reference"), std::string::npos);
    EXPECT_NE(good.find("A              10     "), std::string::npos);
    EXPECT_TRUE(good.ends_with("References:  1 \r\n\f\r\n"));
    EXPECT_EQ(count(run.printed, "Not Found"), 2u);
}

// A program that gives 41 reference lines, so that its listing has a page 2.
std::string fortyOneNames() {
    std::string source;
    for (int i = 1; i <= 41; ++i) source += std::to_string(i * 10) + " N" + std::to_string(100 + i) + "=0\r\n";
    return source;
}

TEST(RunSequence, AFormFeedThatTimesOutAtPage2IsLostAlone) {
    ShellEngineMachine m({{platform::PrinterFault::formFeed, 1, 1}});
    m.putFile('B', "P.BAS", fortyOneNames());
    RunOutcome run = runList(m, {{"P.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, 0);
    // The page header follows the 40th line at once; the rest is as always.
    const std::size_t header = run.printed.find("P.BAS - Cross Reference");
    ASSERT_NE(header, std::string::npos);
    std::string fortieth = "N140" + std::string(11, ' ') + "400  ";
    fortieth.resize(78, ' ');
    EXPECT_TRUE(run.printed.substr(0, header).ends_with(fortieth + "\r\n"));
    EXPECT_EQ(run.printed.find('\f'), run.printed.rfind("\f\r\n\f"));
    EXPECT_NE(run.printed.find("N141           410    "), std::string::npos);
    EXPECT_TRUE(run.printed.ends_with("References:  41 \r\n\f\r\n\f"));
}

TEST(RunSequence, TheFinalFormFeedIsSentUntilThePrinterTakesIt) {
    ShellEngineMachine m({{platform::PrinterFault::formFeed, 2, 4}});
    m.putFile('B', "P.BAS", "10 A=1\r\n");
    RunOutcome run = runList(m, {{"P.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.printed.ends_with("References:  1 \r\n\f\r\n\f"));
    EXPECT_EQ(count(run.printed, "\f"), 2u);
}

TEST(RunSequence, AFormFeedThatTimesOutBetweenProgramsIsSkipped) {
    ShellEngineMachine m({{platform::PrinterFault::formFeed, 1, 1}});
    m.putFile('B', "P.BAS", "10 A=1\r\n");
    RunOutcome run = runList(m, {{"P.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.printed.ends_with("References:  1 \r\n\f"));
    EXPECT_EQ(count(run.printed, "\f"), 1u);
}

TEST(RunSequence, ATimeOutOnAListingLineStopsTheProgram) {
    // Nine lines of title block and two of column header come first.
    ShellEngineMachine m({{platform::PrinterFault::lineEnd, 12, 12}});
    m.putFile('B', "P.BAS", "10 A=1\r\n20 B=2\r\n");
    RunOutcome run = runList(m, {{"P.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, platform::Pc::stopStatus);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += m.row(row);
    EXPECT_NE(screen.find("ERR=  24   ERL=  10 "), std::string::npos);
    EXPECT_EQ(m.pc.events().back(), "exit 1");
    EXPECT_EQ(run.printed.find("B   "), std::string::npos);
}

TEST(RunSequence, APrintFileThatCannotBeWrittenStopsTheProgram) {
    ShellEngineMachine m;
    std::filesystem::create_directories(m.root / "print.prn");  // a folder where the print file should be
    m.putFile('B', "P.BAS", "10 A=1\r\n");
    RunOutcome run = runList(m, {{"P.BAS", "1    ", "65529"}});
    EXPECT_EQ(run.status, platform::Pc::stopStatus);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += m.row(row);
    EXPECT_NE(screen.find("ERR=  57   ERL=  8 "), std::string::npos);
}

TEST(RunSequence, AnEmptyListPrintsOnlyTheLastFormFeed) {
    ShellEngineMachine m;
    RunOutcome run = runList(m, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "\f");
}

}  // namespace
}  // namespace symtally::testing
