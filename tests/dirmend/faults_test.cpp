// DIRMEND under faults of the host: a diskette image that may not be
// written, one that is too short, and one that another process changes
// while DIRMEND waits between reading it and writing it. Each gives the
// program's own message, and the image is either as it was or whole and new.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/example_disk.h"
#include "tests/support/fault_run.h"
#include "tests/support/tmux_session.h"
#include "tests/dirmend/support/recover_on_terminal.h"

namespace faults {
namespace {

using test_support::makeExampleDisk;

const std::string readError = "DISK READ ERROR. FUNCTION ABORTED.";
const std::string writeError = "DISK WRITE ERROR. FUNCTION ABORTED.";
const std::string changedError = "DISK CHANGED SINCE IT WAS READ. NO ACTION TAKEN.";

RunResult runDirmend(const ScratchFolder& dir, const fs::path& image, const std::string& keys) {
    writeFile(dir / "keys", keys);
    return runProgram(DIRMEND_BIN, {"--keys", (dir / "keys").string(), "--screen", "/dev/stdout",
                                    "--events", "/dev/stderr", image.string()});
}

// Selection 4 on file 12 (an erased file whose first sector is free), then
// the end.
const std::string recoverFile12 = "4y 12<Enter> 7";

TEST(DirmendFaults, AReadOnlyImageGivesTheWriteErrorAndStaysAsItWas) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes to a read-only image";
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    if (!makeExampleDisk(image)) GTEST_SKIP() << "mtools is needed to make the diskette";
    const std::string before = readFile(image);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const RunResult r = runDirmend(dir, image, recoverFile12);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(writeError), std::string::npos) << r.out;
    EXPECT_EQ(readFile(image), before);
}

TEST(DirmendFaults, AShortImageGivesTheReadErrorAndIsNeverWritten) {
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    if (!makeExampleDisk(image)) GTEST_SKIP() << "mtools is needed to make the diskette";
    const std::string whole = readFile(image);
    for (std::size_t length : {std::size_t{0}, std::size_t{3583}, whole.size() - 1}) {
        writeFile(image, whole.substr(0, length));
        // The listing, and the listing before a recover: each ends at the
        // key wait after the read error (the script ends there, status 3).
        for (const char* keys : {"2", "4y"}) {
            const RunResult r = runDirmend(dir, image, keys);
            EXPECT_EQ(r.status, 3) << length << keys << r.err;
            EXPECT_NE(r.out.find(readError), std::string::npos) << length << keys;
        }
        EXPECT_EQ(readFile(image), whole.substr(0, length)) << length;
    }
}

// A real terminal (tmux) lets another process change the image while
// DIRMEND waits at the file-number prompt, after it has read the diskette.
using Tmux = test_support::TmuxSession;

TEST(DirmendFaults, AnImageChangedByAnotherProcessBeforeTheWriteIsNotWritten) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    if (!makeExampleDisk(image)) GTEST_SKIP() << "mtools is needed to make the diskette";

    Tmux t(std::string(DIRMEND_BIN) + " '" + image.string() + "'; echo DIRMEND-ENDED $?; sleep 60");
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(dirmend::testing::toRecoverFileNumber(t));

    // Another program copies a file onto the diskette meanwhile.
    writeFile(dir / "NEW.TXT", std::string(700, 'n'));
    ASSERT_EQ(runProgram("/usr/bin/env", {"mcopy", "-i", image.string(), (dir / "NEW.TXT").string(), "::NEW.TXT"})
                  .status,
              0);
    const std::string changed = readFile(image);

    t.send({"1", "2", "Enter"});
    ASSERT_TRUE(t.waitFor(changedError)) << t.pane();
    EXPECT_EQ(readFile(image), changed) << "the other program's file must survive";
    t.send({"Space"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION NUMBER")) << t.pane();
    t.send({"7"});
    ASSERT_TRUE(t.waitFor("DIRMEND-ENDED 0")) << t.pane();
}

}  // namespace
}  // namespace faults
