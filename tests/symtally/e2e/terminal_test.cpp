// A whole run in a real terminal under tmux: the title, the options, one
// program, and the print file it leaves. Each step waits until the screen
// shows the question it answers.
#include <chrono>
#include <thread>

#include "tests/symtally/e2e/symtally_run.h"

namespace symtally::e2e {
namespace {

// Returns the text a shell command prints, as `test_support::runCommand` gathers it; `screen()`
// reads the tmux pane through it.
std::string output(const std::string& command) { return test_support::runCommand(command).output; }

// True when `tmux -V` exits with status 0; its output is thrown away, so only the status counts.
bool haveTmux() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

class Tmux {
public:
    // The server socket is named after this process id, so test processes running side by side get
    // separate tmux servers. Each holds one detached session called "run", sized 80 by 25 cells.
    explicit Tmux(const std::string& command) : socket_("symtally-e2e-" + std::to_string(::getpid())) {
        std::system((tmux() + " new-session -d -s run -x 80 -y 25 " + shellQuote(command)).c_str());
    }
    // Killing the server ends the session and whatever still runs in it, including the `sleep 30`
    // that keeps the pane open after the program exits.
    ~Tmux() { std::system((tmux() + " kill-server > /dev/null 2>&1").c_str()); }

    std::string screen() const { return output(tmux() + " capture-pane -p -t run 2>/dev/null"); }
    // Waits until the screen shows `text`; false if it never does.
    bool waitFor(const std::string& text) const {
        // 600 tries, 50 ms apart: about 30 seconds at most before giving up.
        for (int i = 0; i < 600; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The keys go in unquoted, so "n Enter" becomes two arguments to send-keys: the letter n, then
    // the Enter key.
    void send(const std::string& keys) const { std::system((tmux() + " send-keys -t run " + keys).c_str()); }

private:
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string socket_;
};

TEST(Terminal, WholeRunInTmux) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal run is skipped";
    SymtallyRun r;
    r.standardDrives();
    const fs::path done = r.root / "exit-status";
    // After the program ends, its exit status is written to `exit-status` and the pane sleeps 30
    // seconds, so the last screen can still be captured.
    std::string command = "cd " + shellQuote(r.drive('A').string()) + " && TERM=xterm " + shellQuote(SYMTALLY_BIN) +
                          " --drive B=" + shellQuote(r.drive('B').string()) + " --printer " +
                          shellQuote((r.root / "out.prn").string()) + "; echo $? > " + shellQuote(done.string()) +
                          "; sleep 30";
    Tmux t(command);

    ASSERT_TRUE(t.waitFor("Maillist/Donation assistance")) << t.screen();
    EXPECT_TRUE(t.screen().find("Cross Reference") != std::string::npos);
    t.send("Enter");
    ASSERT_TRUE(t.waitFor("Change any Options?")) << t.screen();
    EXPECT_TRUE(t.screen().find("Program Name Extension") != std::string::npos);
    t.send("n Enter");
    ASSERT_TRUE(t.waitFor("Enter Address of Drive")) << t.screen();
    t.send("a Enter");
    ASSERT_TRUE(t.waitFor("Enter Source Program Name No. 1")) << t.screen();
    t.send("prog1 Enter");
    ASSERT_TRUE(t.waitFor("Enter Beginning Line No.")) << t.screen();
    EXPECT_TRUE(t.screen().find("PROG1.BAS") != std::string::npos) << "typed in capitals, with the extension";
    t.send("Enter");
    ASSERT_TRUE(t.waitFor("Enter Ending Line No.")) << t.screen();
    t.send("Enter");
    ASSERT_TRUE(t.waitFor("Enter Source Program Name No. 2")) << t.screen();
    t.send("Enter");
    ASSERT_TRUE(t.waitFor("End Program")) << t.screen();
    // Waits up to 200 × 50 ms, about 10 seconds, for the exit status file to appear.
    for (int i = 0; i < 200 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(done), "0\n");

    const std::string printed = readFile(r.root / "out.prn");
    EXPECT_NE(printed.find("PROG1.BAS"), std::string::npos);
    ASSERT_GE(printed.size(), 4u);
    // The print file must end with a form feed, CR LF, and another form feed.
    EXPECT_EQ(printed.substr(printed.size() - 4), "\f\r\n\f");
}

}  // namespace
}  // namespace symtally::e2e
