// The tiny test program (host_echo.cpp) in a real terminal: a tmux pane of
// 80 x 25. It must draw code page 437 glyphs, answer keys in raw mode, and
// give the terminal back with its last screen left on it.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/platform/echo_pane.h"

namespace platform::testing {
namespace {

using test_support::readFile;
using test_support::ScratchFolder;

std::string runScript(const ScratchFolder& dir) { return echoScript(dir); }

TEST(TerminalRun, DrawsAnswersKeysAndGivesTheTerminalBack) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run";
    ScratchFolder dir;
    Pane pane(dir, runScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();

    pane.keys("a");
    EXPECT_TRUE(pane.shows("c97")) << pane.capture();
    pane.keys("C-c F1 Up BTab C-End BSpace");  // Ctrl+C is a key here, not a signal
    ASSERT_TRUE(pane.shows("c8")) << pane.capture();
    // Keys that arrive together are typed ahead of the program's wait.
    std::string line = lineWith(pane.capture(), "c97");
    for (std::size_t at; (at = line.find(" ahead")) != std::string::npos;) line.erase(at, 6);
    EXPECT_EQ(line, "c97 c3 k59 k72 k15 k117 c8");
    pane.keys("q");
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();

    std::string after = pane.capture();
    EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
    EXPECT_NE(after.find(frame), std::string::npos) << "the last screen is left visible:\n" << after;
    std::string modes = readFile(dir / "stty");
    for (const char* mode : {"icanon", "echo", "isig", "icrnl"})
        EXPECT_TRUE(hasWord(modes, mode)) << mode << " in\n" << modes;
    EXPECT_EQ(readFile(dir / "events"), "exit 0\n");
}

TEST(TerminalRun, WhatWasWrittenShowsWhileTheProgramWatchesTheClock) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run";
    ScratchFolder dir;
    Pane pane(dir, runScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    pane.keys("w");
    EXPECT_TRUE(pane.shows("wait")) << pane.capture();  // "done" replaces it after the wait
    EXPECT_TRUE(pane.shows("done")) << pane.capture();
    pane.keys("q");
    EXPECT_TRUE(pane.shows("DONE")) << pane.capture();
}

TEST(TerminalRun, TerminationSignalEndsInGoodOrder) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run";
    ScratchFolder dir;
    Pane pane(dir, runScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    pane.keys("p");
    ASSERT_TRUE(pane.shows("pid")) << pane.capture();
    std::string screen = pane.capture();
    int pid = std::atoi(screen.c_str() + screen.find("pid") + 3);
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();

    EXPECT_NE(pane.capture().find("EXIT=143"), std::string::npos) << pane.capture();
    EXPECT_NE(pane.capture().find(frame), std::string::npos) << pane.capture();
    EXPECT_TRUE(hasWord(readFile(dir / "stty"), "icanon"));
    EXPECT_EQ(readFile(dir / "events"), "exit 143\n");
}

}  // namespace
}  // namespace platform::testing
