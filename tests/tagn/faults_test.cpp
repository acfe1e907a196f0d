// TAGN under faults of the host: an output drive that cannot be written, a
// device that takes no byte behind the output name, and a diskette that
// fills up while an existing output file is being replaced. Each gives the
// program's own message, exit status 0, and loses nothing: an existing
// output file is either as it was or whole and new.
#include <gtest/gtest.h>

#include "tests/support/fault_run.h"

namespace faults {
namespace {

const std::string directoryFull = "DOS diskette directory is full. Cannot create output file.";
const std::string diskFull = "Diskette full, cannot write output file.";

struct TagnFolder {
    ScratchFolder dir;
    fs::path drive = dir / "A";
    TagnFolder() {
        fs::create_directories(drive);
        fs::copy_file(fs::path(FIXTURES) / "HELLO.TGS", drive / "HELLO.TGS");
    }
    RunResult run(const std::string& answers, std::optional<rlim_t> limit = {}) {
        RunOptions options;
        options.input = answers;
        options.fileSizeLimit = limit;
        return runProgram(TAGN_BINARY, {"--drive", "A=" + drive.string(), "HELLO.TGS"}, options);
    }
};

TEST(TagnFaults, AnOutputDriveThatCannotBeWrittenGivesTheDirectoryMessage) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into a read-only folder";
    TagnFolder f;
    fs::permissions(f.drive, fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = f.run("");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(directoryFull), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(f.drive / "HELLO.BAS"));
}

TEST(TagnFaults, ADeviceThatTakesNoByteGivesTheDiskFullMessage) {
    TagnFolder f;
    fs::create_symlink("/dev/full", f.drive / "HELLO.BAS");
    // A device is no existing file: no overwrite question comes.
    const RunResult r = f.run("");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(diskFull), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pass 2:"), std::string::npos) << "the reports follow";
}

// The old translation must survive a replacement that cannot be finished.
TEST(TagnFaults, AnExistingOutputFileSurvivesADisketteThatFillsUp) {
    TagnFolder f;
    const std::string old(3000, 'x');
    writeFile(f.drive / "HELLO.BAS", old);
    // Every file the program writes stops at 20 bytes: the new translation
    // (about 40 bytes) cannot be written whole.
    const RunResult r = f.run("y\n", 20);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(diskFull), std::string::npos) << r.out;
    EXPECT_TRUE(readFile(f.drive / "HELLO.BAS") == old) << "the old output was lost to a partial one";
}

TEST(TagnFaults, AnOutputThatFitsReplacesTheOldFileWhole) {
    TagnFolder f;
    writeFile(f.drive / "HELLO.BAS", std::string(3000, 'x'));
    const RunResult r = f.run("y\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(f.drive / "HELLO.BAS"), "10 PRINT \"HELLO\"\r\n20 GOTO 10\r\n\x1a") << r.out;
}

}  // namespace
}  // namespace faults
