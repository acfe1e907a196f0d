// Every way a program on a real terminal can be ended, stopped or starved:
// after each, the terminal has its modes back (checked with stty in the
// pane), the program's last screen is left readable, and the events file
// tells the end.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/platform/echo_pane.h"

namespace platform::testing {
namespace {

using test_support::readFile;
using test_support::ScratchFolder;

// GTEST_SKIP returns from the test body, so the macro must be the first statement of each test
// that drives a terminal.
#define NEEDS_TMUX() \
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run"

// The terminal is as the shell had it: line editing and echo on, the
// program's screen left on it.
void expectGivenBack(Pane& pane, const ScratchFolder& dir) {
    // The "stty" file holds the terminal modes recorded after the program ended; each of these
    // must be among them.
    const std::string modes = readFile(dir / "stty");
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
        EXPECT_TRUE(hasWord(modes, mode)) << mode << " in\n" << modes;
    EXPECT_NE(pane.capture().find(frame), std::string::npos) << "the last screen is left visible:\n"
                                                              << pane.capture();
}

TEST(TerminalEnds, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
    NEEDS_TMUX();
    // Each signal ends the program with status 128 plus the signal number, seen both in the
    // shell's EXIT line and as the only event: SIGTERM gives 143 and SIGHUP 129.
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        ScratchFolder dir;
        Pane pane(dir, echoScript(dir));
        ASSERT_TRUE(pane.shows(frame)) << pane.capture();
        const int pid = pane.echoPid();
        ASSERT_GT(pid, 0);
        ::kill(pid, sig);
        ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
        const std::string status = "EXIT=" + std::to_string(128 + sig);
        EXPECT_NE(pane.capture().find(status), std::string::npos) << pane.capture();
        expectGivenBack(pane, dir);
        EXPECT_EQ(readFile(dir / "events"), "exit " + std::to_string(128 + sig) + "\n");
    }
}

TEST(TerminalEnds, BrokenPipeAndFileSizeSignalsDoNotEndTheProgram) {
    NEEDS_TMUX();
    ScratchFolder dir;
    Pane pane(dir, echoScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    const int pid = pane.echoPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGPIPE);
    ::kill(pid, SIGXFSZ);
    pane.keys("a");
    EXPECT_TRUE(pane.shows("c97")) << pane.capture();
    pane.keys("q");
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
    EXPECT_NE(pane.capture().find("EXIT=0"), std::string::npos) << pane.capture();
}

// A shell sends SIGTERM and then SIGHUP to a job whose terminal closes.
TEST(TerminalEnds, TwoStopSignalsCloseTogetherStillWriteTheFiles) {
    NEEDS_TMUX();
    ScratchFolder dir;
    Pane pane(dir, echoScript(dir, "--screen '" + (dir / "screen").string() + "'"));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    const int pid = pane.echoPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
    // Whichever the process takes first ends it; the other waits.
    const std::string events = readFile(dir / "events");
    // Only one end is recorded: 143 for SIGTERM or 129 for SIGHUP; characters 5 to 7 of the event
    // are those three digits.
    EXPECT_TRUE(events == "exit 143\n" || events == "exit 129\n") << events;
    EXPECT_NE(pane.capture().find("EXIT=" + events.substr(5, 3)), std::string::npos) << pane.capture();
    EXPECT_NE(readFile(dir / "screen").find(frame), std::string::npos);
    expectGivenBack(pane, dir);
}

TEST(TerminalEnds, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    NEEDS_TMUX();
    ScratchFolder dir;
    Pane pane(dir, "echo BEFORE\n" + echoScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    const int pid = pane.echoPid();
    ASSERT_GT(pid, 0);

    ::kill(pid, SIGTSTP);
    ASSERT_TRUE(pane.waitFor("BEFORE", frame)) << "the shell's screen is back:\n" << pane.capture();
    const std::string stopped = pane.modes();
    EXPECT_TRUE(hasWord(stopped, "icanon")) << stopped;
    EXPECT_TRUE(hasWord(stopped, "echo")) << stopped;

    ::kill(pid, SIGCONT);
    ASSERT_TRUE(pane.shows(frame)) << "the screen is drawn again:\n" << pane.capture();
    EXPECT_TRUE(pane.shows("pid")) << pane.capture();
    EXPECT_TRUE(hasWord(pane.modes(), "-icanon"));
    pane.keys("a");
    EXPECT_TRUE(pane.shows("c97")) << pane.capture();
    pane.keys("q");
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
    EXPECT_NE(pane.capture().find("EXIT=0"), std::string::npos) << pane.capture();
    expectGivenBack(pane, dir);
}

// Under setsid the program has no controlling terminal: when its pane
// closes, no hang-up comes, only the end of its input.
TEST(TerminalEnds, ALostTerminalEndsTheProgramAsAHangUpDoes) {
    NEEDS_TMUX();
    ScratchFolder dir;
    Pane pane(dir, "export LANG=C.UTF-8 LC_ALL=C.UTF-8\nsetsid '" + echo + "' --events '" +
                       (dir / "events").string() + "' --screen '" + (dir / "screen").string() + "'\nexec sleep 600\n");
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    const int pid = pane.echoPid();
    ASSERT_GT(pid, 0);
    // Closing the pane ends the program's input; it must end as a hang-up would, status 129,
    // writing both the events and the screen files.
    pane.command({"kill-pane", "-t", "t"});
    EXPECT_TRUE(gone(pid)) << "the program goes on without its terminal";
    // A program still running is killed so that no process outlives the test.
    if (!gone(pid)) ::kill(pid, SIGKILL);
    EXPECT_EQ(readFile(dir / "events"), "exit 129\n");
    EXPECT_NE(readFile(dir / "screen").find(frame), std::string::npos);
}

TEST(TerminalEnds, ATerminalThatCannotMoveItsCursorIsRefused) {
    NEEDS_TMUX();
    // Both terminal types are refused before anything is drawn: status 2, a message naming the
    // type and a suggested TERM, no frame and no events file.
    for (const char* term : {"dumb", "no-such-terminal-type"}) {
        SCOPED_TRACE(term);
        ScratchFolder dir;
        Pane pane(dir, echoScript(dir, "", std::string("export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=") + term));
        ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
        const std::string screen = pane.capture();
        EXPECT_NE(screen.find("EXIT=2"), std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string("host_echo: the terminal type '") + term + "'"), std::string::npos) << screen;
        EXPECT_NE(screen.find("TERM such as xterm-256color"), std::string::npos) << screen;
        EXPECT_EQ(screen.find(frame), std::string::npos) << screen;
        EXPECT_FALSE(std::filesystem::exists(dir / "events"));
    }
}

TEST(TerminalEnds, ASmallTerminalSaysWhatItNeedsAndGoesOnWhenResized) {
    NEEDS_TMUX();
    ScratchFolder dir;
    Pane pane(dir, echoScript(dir));
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    // 80 by 24 is one row short, so the program shows the size it needs instead of its screen.
    pane.command({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
    ASSERT_TRUE(pane.shows("80 x 25 or more; this one is 80 x 24")) << pane.capture();
    pane.keys("a");  // typed while the screen cannot be seen: not the program's
    pane.command({"resize-window", "-t", "t", "-x", "79", "-y", "30"});
    // 79 by 30 is still too narrow, though it has enough rows.
    ASSERT_TRUE(pane.shows("this one is 79 x 30")) << pane.capture();
    pane.command({"resize-window", "-t", "t", "-x", "80", "-y", "25"});
    ASSERT_TRUE(pane.shows(frame)) << pane.capture();
    pane.keys("z");
    ASSERT_TRUE(pane.shows("c122")) << pane.capture();
    // The "a" typed while the screen was hidden never reaches the program, so only "z" appears as
    // "c122".
    EXPECT_EQ(pane.capture().find("c97"), std::string::npos) << pane.capture();
    pane.keys("q");
    ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
    expectGivenBack(pane, dir);
}

}  // namespace
}  // namespace platform::testing
