// DIRMEND on a real terminal (tmux): the keys come through the terminal,
// the file number through the terminal's line input, and the change lands
// on the image.
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace dirmend::testing {
namespace {

class TmuxSession {
public:
    explicit TmuxSession(const std::string& command)
        : socket_("dirmend-test-" + std::to_string(getpid())) {
        started_ = tmux("new-session -d -s dm -x 80 -y 25 " + shellQuote(command)).status == 0;
    }
    ~TmuxSession() { tmux("kill-server"); }
    bool started() const { return started_; }

    std::string pane() { return tmux("capture-pane -t dm -p").output; }
    void send(const std::string& keys) { tmux("send-keys -t dm " + keys); }

    // Waits until the pane shows `text` (and, when given, no longer shows
    // `gone`). A bound keeps a broken program from hanging the test.
    bool waitFor(const std::string& text, const std::string& gone = "") {
        for (int i = 0; i < 400; ++i) {
            const std::string p = pane();
            if (p.find(text) != std::string::npos && (gone.empty() || p.find(gone) == std::string::npos)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string socket_;
    bool started_ = false;
    CommandResult tmux(const std::string& args) {
        return runCommand("tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
};

TEST(Terminal, RecoverThroughTheKeyboardOfARealTerminal) {
    if (runCommand("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
    if (!haveMtools()) GTEST_SKIP() << "mtools is not installed; the example diskette cannot be made";
    ScratchFolder dir;
    const auto image = dir / "example.img";
    ASSERT_TRUE(makeExampleDisk(image));

    TmuxSession t(shellQuote(DIRMEND_BIN) + " " + shellQuote(image.string()) +
                  "; echo DIRMEND-ENDED $?; sleep 60");
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER")) << t.pane();
    t.send("4");
    ASSERT_TRUE(t.waitFor("(Y/N)")) << t.pane();
    t.send("y");
    ASSERT_TRUE(t.waitFor("PRESS SPACE BAR TO CONTINUE")) << t.pane();
    EXPECT_NE(t.pane().find("12  σONE    TXT"), std::string::npos) << t.pane();
    t.send("Space");
    ASSERT_TRUE(t.waitFor("ENTER FILE NUMBER OR 0 TO ABORT FUNCTION.")) << t.pane();
    t.send("1 2 Enter");
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER", "FILE NUMBER")) << t.pane();
    t.send("7");
    ASSERT_TRUE(t.waitFor("DIRMEND-ENDED 0")) << t.pane();
    EXPECT_NE(t.pane().find("ENTER SELECTION NUMBER 7"), std::string::npos) << "the last screen stays readable";

    EXPECT_NE(mtools("mdir", image, "::").output.find("ZONE     TXT"), std::string::npos);
}

}  // namespace
}  // namespace dirmend::testing
