// The console's pipe rules, over bytes in memory.
#include <gtest/gtest.h>

#include "console/console.h"

namespace {

TEST(Console, LineInputReadsToLfDropsTheCrBeforeItAndKeepsWhatFits) {
    platform::MemoryConsole console("short\r\nABCDEFGHIJKLMNOPQRST\nlast");
    // With an area of 15, at most 14 characters are kept ("ABCDEFGHIJKLMN" of 20) and the rest of
    // the line up to LF is dropped.
    EXPECT_EQ(console.readLine(15), "short");
    EXPECT_EQ(console.readLine(15), "ABCDEFGHIJKLMN");
    EXPECT_EQ(console.readLine(15), "last");
    EXPECT_EQ(console.readLine(15), std::nullopt);
    // The echo ends each line with a CR only, whether the input line ended in CR LF or had no end.
    EXPECT_EQ(console.output(), "short\rABCDEFGHIJKLMN\rlast\r");
}

TEST(Console, AKeyIsOneByteEchoedAndNothingAtTheEnd) {
    platform::MemoryConsole console(std::string("y\0", 2));
    EXPECT_EQ(console.readKey(), 'y');
    // A NUL byte is a key of 0, distinct from nullopt at the end of input.
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), std::nullopt);
    EXPECT_EQ(console.output(), std::string("y\0", 2));
}

TEST(Console, TextIsWrittenWholeDollarSignsIncluded) {
    platform::MemoryConsole console;
    console.write("A$B\r\n");
    EXPECT_EQ(console.output(), "A$B\r\n");
}

}  // namespace

namespace {

TEST(Console, ALineLongerThanItsAreaKeepsOnlyWhatFits) {
    // A line of 100000 bytes still yields only 14. The last line ends in CR without LF, and "B"
    // comes back without it.
    platform::MemoryConsole console(std::string(100000, 'A') + "\r\nB\r");
    EXPECT_EQ(console.readLine(15), std::string(14, 'A'));
    EXPECT_EQ(console.readLine(15), "B");
    EXPECT_EQ(console.readLine(15), std::nullopt);
}

TEST(Console, ReportsGoToTheErrorStreamWithControlsShownAsQuestionMarks) {
    platform::MemoryConsole console;
    console.report("P.TGS:1: label !A\x1b[2J not defined");
    console.report("shown twice", true);
    // The ESC byte is shown as '?', and each report ends with a newline.
    EXPECT_EQ(console.errors(), "P.TGS:1: label !A?[2J not defined\nshown twice\n");
    EXPECT_EQ(console.output(), "");
}

}  // namespace
