// The console's pipe rules, over bytes in memory.
#include <gtest/gtest.h>

#include "platform/console.h"

namespace {

TEST(Console, LineInputReadsToLfDropsTheCrBeforeItAndKeepsWhatFits) {
    platform::MemoryConsole console("short\r\nABCDEFGHIJKLMNOPQRST\nlast");
    EXPECT_EQ(console.readLine(15), "short");
    EXPECT_EQ(console.readLine(15), "ABCDEFGHIJKLMN");
    EXPECT_EQ(console.readLine(15), "last");
    EXPECT_EQ(console.readLine(15), std::nullopt);
    EXPECT_EQ(console.output(), "short\rABCDEFGHIJKLMN\rlast\r");
}

TEST(Console, AKeyIsOneByteEchoedAndNothingAtTheEnd) {
    platform::MemoryConsole console(std::string("y\0", 2));
    EXPECT_EQ(console.readKey(), 'y');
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
