// A whole run in a real terminal under tmux: the title, the options, one
// program, and the print file it leaves. Each step waits until the screen
// shows the question it answers.
#include <chrono>
#include <thread>

#include "tests/symtally/symtally_run.h"
#include "tests/support/tmux_session.h"

namespace symtally::e2e {
namespace {

using Tmux = test_support::TmuxSession;

TEST(Terminal, WholeRunInTmux) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed: the terminal run is skipped";
    SymtallyRun r;
    r.standardDrives();
    const fs::path done = r.root / "exit-status";
    std::string command = "cd " + shellQuote(r.drive('A').string()) + " && TERM=xterm " + shellQuote(SYMTALLY_BIN) +
                          " --drive B=" + shellQuote(r.drive('B').string()) + " --printer " +
                          shellQuote((r.root / "out.prn").string()) + "; echo $? > " + shellQuote(done.string()) +
                          "; sleep 30";
    Tmux t(command);

    ASSERT_TRUE(t.waitFor("Maillist/Donation assistance")) << t.pane();
    EXPECT_TRUE(t.pane().find("Cross Reference") != std::string::npos);
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("Change any Options?")) << t.pane();
    EXPECT_TRUE(t.pane().find("Program Name Extension") != std::string::npos);
    t.send({"n", "Enter"});
    ASSERT_TRUE(t.waitFor("Enter Address of Drive")) << t.pane();
    t.send({"a", "Enter"});
    ASSERT_TRUE(t.waitFor("Enter Source Program Name No. 1")) << t.pane();
    t.send({"prog1", "Enter"});
    ASSERT_TRUE(t.waitFor("Enter Beginning Line No.")) << t.pane();
    EXPECT_TRUE(t.pane().find("PROG1.BAS") != std::string::npos) << "typed in capitals, with the extension";
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("Enter Ending Line No.")) << t.pane();
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("Enter Source Program Name No. 2")) << t.pane();
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("End Program")) << t.pane();
    for (int i = 0; i < 200 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(done), "0\n");

    const std::string printed = readFile(r.root / "out.prn");
    EXPECT_NE(printed.find("PROG1.BAS"), std::string::npos);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed.substr(printed.size() - 4), "\f\r\n\f");
}

}  // namespace
}  // namespace symtally::e2e
