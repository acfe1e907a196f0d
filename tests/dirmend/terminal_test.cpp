// DIRMEND on a real terminal (tmux): the keys come through the terminal,
// the file number through the terminal's line input, and the change lands
// on the image.
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "tests/dirmend/support/recover_on_terminal.h"
#include "tests/support/tmux_session.h"

namespace dirmend::testing {
namespace {

using test_support::TmuxSession;

TEST(Terminal, RecoverThroughTheKeyboardOfARealTerminal) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (!haveMtools()) GTEST_SKIP() << "mtools is not installed; the example diskette cannot be made";
    ScratchFolder dir;
    const auto image = dir / "example.img";
    ASSERT_TRUE(makeExampleDisk(image));

    TmuxSession t(shellQuote(DIRMEND_BIN) + " " + shellQuote(image.string()) +
                  "; echo DIRMEND-ENDED $?; sleep 60");
    ASSERT_TRUE(t.started());
    std::string listing;
    ASSERT_NO_FATAL_FAILURE(toRecoverFileNumber(t, &listing));
    EXPECT_NE(listing.find("12  σONE    TXT"), std::string::npos) << listing;
    t.send({"1", "2", "Enter"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER", "FILE NUMBER")) << t.pane();
    t.send({"7"});
    ASSERT_TRUE(t.waitFor("DIRMEND-ENDED 0")) << t.pane();
    EXPECT_NE(t.pane().find("ENTER SELECTION NUMBER 7"), std::string::npos) << "the last screen stays readable";

    EXPECT_NE(mtools("mdir", image, "::").output.find("ZONE     TXT"), std::string::npos);
}

// A file-size limit (set by sh, which repairs nothing behind the program)
// once killed the program between the two table copies and left the
// terminal raw. Now the write fails before the image is touched: the write
// error on the screen, the reason after the terminal is given back, the
// terminal as it was.
TEST(Terminal, AFileSizeLimitGivesTheWriteErrorAndLeavesTheTerminalSane) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (!haveMtools()) GTEST_SKIP() << "mtools is not installed; the example diskette cannot be made";
    ScratchFolder dir;
    const auto image = dir / "example.img";
    ASSERT_TRUE(makeExampleDisk(image));
    const std::string before = readFile(image);

    TmuxSession t("sh -c " + shellQuote("ulimit -f 2; " + shellQuote(DIRMEND_BIN) + " " + shellQuote(image.string()) +
                                        "; echo DIRMEND-ENDED $?; stty -a; sleep 60"));
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(toRecoverFileNumber(t));
    t.send({"1", "2", "Enter"});
    ASSERT_TRUE(t.waitFor("DISK WRITE ERROR. FUNCTION ABORTED.")) << t.pane();
    EXPECT_EQ(readFile(image), before);
    t.send({"Space"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER", "WRITE ERROR")) << t.pane();
    t.send({"7"});
    ASSERT_TRUE(t.waitFor("DIRMEND-ENDED 0")) << t.pane();
    std::string pane = t.pane();
    // The reason's line may wrap at column 80.
    std::erase(pane, '\n');
    EXPECT_NE(pane.find("example.img.undo: cannot keep the undo backup: File too large"), std::string::npos) << pane;
    EXPECT_NE(pane.find(" icanon"), std::string::npos) << pane;
    EXPECT_NE(pane.find(" echo "), std::string::npos) << pane;
}

}  // namespace
}  // namespace dirmend::testing
