// TAGN on a real terminal (tmux): the name through the terminal's own line
// editing, the question answered by single keys without Enter, and the
// terminal given back in its own mode at the end.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/tagn_folder.h"

namespace tagn_test {
namespace {

const char* const tmuxPath = "/usr/bin/tmux";

class TmuxSession {
    static inline int sessions = 0;

public:
    TmuxSession(const std::string& cwd, const std::string& command)
        : socket_("tagn-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions)) {
        started_ = tmux({"new-session", "-d", "-s", "tg", "-x", "80", "-y", "25", "-c", cwd,
                         "sh", "-c", command})
                       .status == 0;
    }
    ~TmuxSession() { tmux({"kill-server"}); }
    bool started() const { return started_; }

    std::string pane() { return tmux({"capture-pane", "-t", "tg", "-p"}).out; }
    void send(std::vector<std::string> keys) {
        keys.insert(keys.begin(), {"send-keys", "-t", "tg"});
        tmux(keys);
    }
    // Waits for `text` on the pane (which shows no blanks at the ends of
    // its rows); the bound keeps a broken program from
    // hanging the test.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 400; ++i) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits until the program reads a single key: its terminal has left
    // canonical mode. Keys sent before would be echoed by the terminal.
    bool waitForKeyRead() {
        std::string tty = tmux({"display-message", "-p", "-t", "tg", "#{pane_tty}"}).out;
        while (!tty.empty() && tty.back() == '\n') tty.pop_back();
        for (int i = 0; i < 400; ++i) {
            std::string settings = runProgram("/bin/stty", {"-a", "-F", tty}, inFolder("/")).out;
            if (settings.find("-icanon") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    RunResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"-L", socket_});
        return runProgram(tmuxPath, args, inFolder("/"));
    }
    std::string socket_;
    bool started_ = false;
};

// TAGN with `args`, then its status and whether the terminal is back in
// canonical mode ("icanon", not "-icanon").
std::string Command(const std::string& args = {}) {
    return std::string(TAGN_BINARY) + args +
           "; echo TAGN-ENDED $?; stty -a | tr ' ' '\\n' | grep -x -- '-*icanon'; echo ALL-DONE;"
           " sleep 60";
}

TEST(Terminal, NameTypedWithEditingAndKeysWithoutEnter) {
    if (!std::filesystem::exists(tmuxPath)) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("LOOP.TXT", CrLf({"!TOP PRINT 1", "GOTO !TOP"}) + "\x1a");
    TmuxSession t(a.str(), Command());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Enter input file name:")) << t.pane();
    t.send({"-l", "loopx"});
    t.send({"BSpace"});
    t.send({"-l", ".txt"});
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && t.waitForKeyRead()) << t.pane();
    t.send({"Up"});  // an extended key asks again
    ASSERT_TRUE(t.waitFor("(y/n):\nOK to proceed? (y/n):") && t.waitForKeyRead()) << t.pane();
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
    if (!std::filesystem::exists(tmuxPath)) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("LOOP.TXT", CrLf({"PRINT 1"}) + "\x1a");
    TmuxSession t(a.str(), Command(" LOOP.TXT"));
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("OK to proceed? (y/n):") && t.waitForKeyRead()) << t.pane();
    t.send({"C-c"});
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    std::string pane = t.pane();
    EXPECT_NE(pane.find("OK to proceed? (y/n): ^C\n\nTAGN-ENDED 0\nicanon"), std::string::npos)
        << ::testing::PrintToString(pane);
    EXPECT_FALSE(a.has("LOOP.BAS"));
}

TEST(Terminal, CtrlCAtTheNamePromptEndsWithStatusZero) {
    if (!std::filesystem::exists(tmuxPath)) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    // The shell catches the interrupt too, so that it lives on to report.
    TmuxSession t(a.str(), "trap : INT; " + Command());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("Enter input file name:")) << t.pane();
    t.send({"-l", "PR"});
    ASSERT_TRUE(t.waitFor("Enter input file name: PR")) << t.pane();
    t.send({"C-c"});
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    std::string pane = t.pane();
    EXPECT_NE(pane.find("Enter input file name: PR^C\nTAGN-ENDED 0\nicanon"), std::string::npos)
        << ::testing::PrintToString(pane);
}

TEST(Terminal, BytesOfALabelShowAsTheirGlyphsNeverAsControls) {
    if (!std::filesystem::exists(tmuxPath)) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder a;
    a.put("ODD.TGS", CrLf({"GOTO !A\x82\x1b[2J"}) + "\x1a");
    TmuxSession t(a.str(), Command(" ODD"));
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("ALL-DONE")) << t.pane();
    EXPECT_NE(t.pane().find("TAGN - Label Basic Translator Utility (04/83)"), std::string::npos)
        << "the screen was not cleared";
    EXPECT_NE(t.pane().find("Label !A\u00e9\u2190[2J          not defined - 0 substituted."),
              std::string::npos)
        << t.pane();
}

}  // namespace
}  // namespace tagn_test
