// A whole run in a real terminal under tmux: the title, the options, one
// program, and the print file it leaves. Each step waits until the screen
// shows the question it answers.
#include <signal.h>
#include <sys/stat.h>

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
    // The shell makes the file before it writes the status into it: wait for the line.
    for (int i = 0; i < 200 && readFile(done).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(done), "0\n");

    const std::string printed = readFile(r.root / "out.prn");
    EXPECT_NE(printed.find("PROG1.BAS"), std::string::npos);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed.substr(printed.size() - 4), "\f\r\n\f");
}

// The terminal resized again and again (and SIGCONT and SIGCHLD sent) while
// the listing goes into a FIFO whose reader is slow, so that most signals
// come while a write waits for room: the listing is printed whole, as into a
// plain file.
TEST(Terminal, ResizesWhilePrintingIntoASlowFifoLoseNothing) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed: the terminal run is skipped";
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    std::string program;
    for (int line = 10; line <= 12000; line += 10)
        program += std::to_string(line) + " GOSUB " + std::to_string(line + 10) + ": PRINT A" +
                   std::to_string(line % 700) + "\r\n";
    r.putBytes('A', "BIG.BAS", program);
    constexpr int listings = 5;
    std::string entries = "<Enter>N<Enter>A<Enter>";
    for (int i = 0; i < listings; ++i) entries += "BIG<Enter><Enter><Enter>";
    entries += "<Enter>";
    ASSERT_EQ(r.run(entries), 0) << r.errors;
    const std::string whole = r.printed;
    ASSERT_GT(whole.size(), 500000u);

    const fs::path fifo = r.root / "printer", copy = r.root / "copy.prn", done = r.root / "exit-status";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 4 KB at a time, 100 times a second.
    test_support::runCommand("python3 -c 'import sys, time\n"
                             "src = open(sys.argv[1], \"rb\", buffering=0); dst = open(sys.argv[2], \"wb\")\n"
                             "while chunk := src.read(4096):\n"
                             "    dst.write(chunk); time.sleep(0.01)\n' " +
                             shellQuote(fifo.string()) + " " + shellQuote(copy.string()) + " >/dev/null 2>&1 &");
    const fs::path pidFile = r.root / "pid";
    Tmux t("cd " + shellQuote(r.drive('A').string()) + " && TERM=xterm sh -c 'echo $$ >../pid; exec \"$0\" \"$@\"' " +
           shellQuote(SYMTALLY_BIN) + " --drive B=" + shellQuote(r.drive('B').string()) + " --printer " +
           shellQuote(fifo.string()) + " 2>" + shellQuote((r.root / "err").string()) + "; echo $? > " +
           shellQuote(done.string()) + "; sleep 60");
    ASSERT_TRUE(t.waitFor("Maillist/Donation assistance")) << t.pane();
    t.send({"Enter"});
    ASSERT_TRUE(t.waitFor("Change any Options?")) << t.pane();
    t.send({"n", "Enter"});
    ASSERT_TRUE(t.waitFor("Enter Address of Drive")) << t.pane();
    t.send({"a", "Enter"});
    for (int i = 1; i <= listings; ++i) {
        ASSERT_TRUE(t.waitFor("Enter Source Program Name No. " + std::to_string(i))) << t.pane();
        t.send({"BIG", "Enter"});
        ASSERT_TRUE(t.waitFor("Enter Beginning Line No.")) << t.pane();
        t.send({"Enter"});
        ASSERT_TRUE(t.waitFor("Enter Ending Line No.")) << t.pane();
        t.send({"Enter"});
    }
    ASSERT_TRUE(t.waitFor("Enter Source Program Name No. " + std::to_string(listings + 1))) << t.pane();
    t.send({"Enter"});
    const pid_t pid = std::stoi("0" + readFile(pidFile));
    ASSERT_GT(pid, 0);
    // Other signals that a program takes and goes on come between.
    int resizes = 0;
    for (int i = 0; i < 1200 && !fs::exists(done); ++i, ++resizes) {
        t.command({"resize-window", "-t", "t", "-x", i % 2 ? "80" : "100", "-y", i % 2 ? "25" : "30"});
        ::kill(pid, i % 2 ? SIGCHLD : SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    for (int i = 0; i < 200 && readFile(done).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(resizes, 5);
    EXPECT_EQ(readFile(done), "0\n") << readFile(r.root / "err");
    for (int i = 0; i < 200 && readFile(copy).size() < whole.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string copied = readFile(copy);
    // The times in the title blocks differ; the size and the end do not.
    EXPECT_EQ(copied.size(), whole.size());
    EXPECT_EQ(copied.substr(copied.size() - 4), "\f\r\n\f");
}

}  // namespace
}  // namespace symtally::e2e
