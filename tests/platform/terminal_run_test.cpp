// The tiny test program (host_echo.cpp) in a real terminal: a tmux pane of
// 80 x 25. It must draw code page 437 glyphs, answer keys in raw mode, and
// give the terminal back with its last screen left on it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tmux_session.h"

namespace platform::testing {
namespace {

const std::string echo = HOST_ECHO;
const std::string frame = "╔═══ echo ═══╗";

using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;


std::string lineWith(const std::string& screen, const std::string& text) {
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return line;
    return "";
}

// `word` stands alone in `text` (a mode of stty -a is on).
bool hasWord(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (w == word) return true;
    return false;
}

bool haveTmux() { return test_support::TmuxSession::available(); }

// A real terminal whose pane runs `script`, written beside the test's files.
class Pane : public test_support::TmuxSession {
public:
    Pane(const ScratchFolder& dir, const std::string& script)
        : TmuxSession((writeFile(dir / "run.sh", script), "sh '" + (dir / "run.sh").string() + "'")) {}
    std::string capture() { return pane(); }
    bool shows(const std::string& text) { return waitFor(text); }
    // Keys in tmux's names, separated by blanks.
    void keys(const std::string& names) {
        std::istringstream in(names);
        std::vector<std::string> list;
        for (std::string name; in >> name;) list.push_back(name);
        send(list);
    }
};

// Runs host_echo in the pane, then records how it ended and the terminal's
// modes afterwards.
std::string runScript(const ScratchFolder& dir) {
    return "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n"
           "'" + echo + "' --events '" + (dir / "events").string() + "'\n"
           "echo EXIT=$?\n"
           "stty -a > '" + (dir / "stty").string() + "'\n"
           "echo DONE\n"
           "exec sleep 600\n";
}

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
