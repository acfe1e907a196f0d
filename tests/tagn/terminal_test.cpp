// TAGN on a real terminal (tmux): the name through the terminal's own line
// editing, the question answered by single keys without Enter, and the
// terminal given back in its own mode at the end.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/tagn_folder.h"
#include "tests/support/tmux_session.h"

namespace tagn_test {
namespace {

using test_support::TmuxSession;

// Waits until the program in `t` reads a single key: its terminal has left
// canonical mode. Keys sent before would be echoed by the terminal.
bool waitForKeyRead(TmuxSession& t) {
    const std::string tty = t.paneTty();
    for (int i = 0; i < 400; ++i) {
        std::string settings = runProgram("/bin/stty", {"-a", "-F", tty}, inFolder("/")).out;
        if (settings.find("-icanon") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// TAGN with `args`, then its status and whether the terminal is back in
// canonical mode ("icanon", not "-icanon").
std::string Command(const std::string& args = {}) {
    return std::string(TAGN_BINARY) + args +
           "; echo TAGN-ENDED $?; stty -a | tr ' ' '\\n' | grep -x -- '-*icanon'; echo ALL-DONE;"
           " sleep 60";
}

TEST(Terminal, NameTypedWithEditingAndKeysWithoutEnter) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("LOOP.TXT", CrLf({"!TOP PRINT 1", "GOTO !TOP"}) + "\x1a");
    TmuxSession t(Command(), a.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Enter input file name:")) << t.pane();
    t.send({"-l", "loopx"});
    t.send({"BSpace"});
    t.send({"-l", ".txt"});
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && waitForKeyRead(t)) << t.pane();
    t.send({"Up"});  // an extended key asks again
    ASSERT_TRUE(t.waitFor("(y/n):\nOK to proceed? (y/n):") && waitForKeyRead(t)) << t.pane();
    t.send({"-l", "y"});
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    const std::string pane = t.pane();
    EXPECT_NE(pane.find("Enter input file name: loop.txt\n"
                        "\n"
                        "Warning: Input file extension is not .TGS.\n"
                        "OK to proceed? (y/n):\n"
                        "OK to proceed? (y/n): y\n"
                        "\n"
                        "Pass 1:    1 labelled statement(s) found.\n"),
              std::string::npos)
        << pane;
    EXPECT_NE(pane.find("TAGN-ENDED 0\nicanon\n"), std::string::npos) << pane;
    EXPECT_EQ(a.read("LOOP.BAS"), CrLf({"10 PRINT 1", "20 GOTO 10"}) + "\x1a");
}

TEST(Terminal, CtrlCAtTheQuestionEndsWithoutOutput) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("LOOP.TXT", CrLf({"PRINT 1"}) + "\x1a");
    TmuxSession t(Command(" LOOP.TXT"), a.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && waitForKeyRead(t)) << t.pane();
    t.send({"C-c"});
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    std::string pane = t.pane();
    EXPECT_NE(pane.find("OK to proceed? (y/n): ^C\n\nTAGN-ENDED 1\nicanon"), std::string::npos)
        << ::testing::PrintToString(pane);
    EXPECT_FALSE(a.has("LOOP.BAS"));
}

TEST(Terminal, CtrlCAtTheNamePromptEndsWithStatusOne) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    // The shell catches the interrupt too, so that it lives on to report.
    TmuxSession t("trap : INT; " + Command(), a.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Enter input file name:")) << t.pane();
    t.send({"-l", "PR"});
    ASSERT_TRUE(t.waitFor("Enter input file name: PR")) << t.pane();
    t.send({"C-c"});
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    std::string pane = t.pane();
    EXPECT_NE(pane.find("Enter input file name: PR^C\nTAGN-ENDED 1\nicanon"), std::string::npos)
        << ::testing::PrintToString(pane);
}

TEST(Terminal, BytesOfALabelShowAsTheirGlyphsNeverAsControls) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("ODD.TGS", CrLf({"GOTO !A\x82\x1b[2J"}) + "\x1a");
    TmuxSession t(Command(" ODD"), a.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    EXPECT_NE(t.pane().find("TAGN - Label Basic Translator Utility (04/83)"), std::string::npos)
        << "the screen was not cleared";
    EXPECT_NE(t.pane().find("Label !A\u00e9\u2190[2J          not defined - 0 substituted."),
              std::string::npos)
        << t.pane();
}

// A signal that ends TAGN at a question, in raw mode, leaves the terminal
// in its own mode. The shell is sh, which repairs nothing after a program.
TEST(Terminal, ASignalAtTheQuestionGivesTheTerminalBack) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        ScratchFolder a;
        a.put("LOOP.TXT", CrLf({"PRINT 1"}) + "\x1a");
        const std::string script = "trap : INT QUIT; sh -c 'echo PID $$; exec " + std::string(TAGN_BINARY) +
                                   " LOOP.TXT'; echo TAGN-ENDED $?; stty -a | tr ' ' '\\n' | grep -x -- '-*icanon';"
                                   " echo ALL-DONE; sleep 60";
        TmuxSession t("exec sh -c " + test_support::shellQuote(script), a.str());
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && waitForKeyRead(t)) << t.pane();
        const std::string pane = t.pane();
        const std::size_t at = pane.find("PID ");
        ASSERT_NE(at, std::string::npos) << pane;
        ::kill(std::stoi(pane.substr(at + 4)), signal);
        ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
        EXPECT_NE(t.pane().find("TAGN-ENDED " + std::to_string(128 + signal) + "\nicanon\n"), std::string::npos)
            << signal << "\n" << t.pane();
    }
}

// Ctrl+Z at the question: the shell gets the terminal in its own mode; fg
// brings the question back with its raw mode, and a key answers it.
TEST(Terminal, CtrlZSuspendsWithTheTerminalGivenBackAndFgResumes) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("LOOP.TXT", CrLf({"!TOP PRINT 1", "GOTO !TOP"}) + "\x1a");
    TmuxSession t("exec env PS1='READY> ' sh -i", a.str());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("READY>")) << t.pane();
    t.send({"-l", std::string(TAGN_BINARY) + " LOOP.TXT"});
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && waitForKeyRead(t)) << t.pane();
    t.send({"C-z"});
    // The shell's prompt again, after the question: TAGN is stopped.
    bool stopped = false;
    for (int i = 0; i < 600 && !stopped; ++i) {
        const std::string pane = t.pane();
        stopped = pane.rfind("READY>") > pane.find("OK to proceed?");
        if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(stopped) << t.pane();
    t.send({"-l", "stty -a | tr ' ' '\\n' | grep -x -- '-*icanon'; echo CHECKED"});
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("\nCHECKED")) << t.pane();
    EXPECT_NE(t.pane().find("\nicanon\nCHECKED"), std::string::npos) << t.pane();
    t.send({"-l", "fg"});
    t.send({"Enter"});
    ASSERT_TRUE(waitForKeyRead(t)) << t.pane();
    t.send({"-l", "y"});
    ASSERT_TRUE(t.waitFor("label(s) substituted.")) << t.pane();
    EXPECT_EQ(a.read("LOOP.BAS"), CrLf({"10 PRINT 1", "20 GOTO 10"}) + "\x1a");
}

}  // namespace
}  // namespace tagn_test
