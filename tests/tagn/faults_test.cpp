// TAGN under faults of the host: an output drive that cannot be written, a
// device behind the output name, and a diskette that fills up while an
// existing output file is being replaced. Each gives the program's own
// message, exit status 1, and loses nothing: an existing output file is
// either as it was or whole and new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "tests/support/fault_run.h"

namespace faults {
namespace {

const std::string writeProtected = "Diskette is write-protected. Cannot create output file.";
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

TEST(TagnFaults, AnOutputDriveThatCannotBeWrittenIsWriteProtectedNotFull) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes into a read-only folder";
    TagnFolder f;
    fs::permissions(f.drive, fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = f.run("");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(writeProtected), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(f.drive / "HELLO.BAS"));
}

TEST(TagnFaults, ADeviceBehindTheOutputNameIsRefused) {
    TagnFolder f;
    fs::create_symlink("/dev/full", f.drive / "HELLO.BAS");
    const RunResult r = f.run("");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("is not a file on this diskette"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Pass 2:"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "tagn: " + (f.drive / "HELLO.BAS").string() +
                         ": a symbolic link that leads out of the drive's folder\n");
}

// The old translation must survive a replacement that cannot be finished.
TEST(TagnFaults, AnExistingOutputFileSurvivesADisketteThatFillsUp) {
    TagnFolder f;
    const std::string old(3000, 'x');
    writeFile(f.drive / "HELLO.BAS", old);
    // Every file the program writes stops at 20 bytes: the new translation
    // (about 40 bytes) cannot be written whole.
    const RunResult r = f.run("y\n", 20);
    EXPECT_EQ(r.status, 1);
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

// ---- a small filesystem of the test's own (root only) ----------------------

namespace faults {
namespace {

// A tmpfs of `kilobytes` mounted on a fresh folder for the test's lifetime;
// not mounted when the test does not run as root or the mount fails.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        if (!runningAsRoot()) return;
        mounted_ = std::system(("mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs " +
                                dir_.str() + " 2>/dev/null")
                                   .c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) std::system(("umount " + dir_.str()).c_str());
    }
    bool mounted() const { return mounted_; }
    fs::path path() const { return dir_.path(); }
    bool remountReadOnly() { return std::system(("mount -o remount,ro " + dir_.str()).c_str()) == 0; }

private:
    ScratchFolder dir_;
    bool mounted_ = false;
};

// A source whose translation is about `lines` times 22 bytes.
std::string Source(int lines) {
    std::string text = "!TOP REM\r\n";
    for (int i = 1; i < lines; ++i) text += "PRINT " + std::to_string(i) + ": GOTO !TOP\r\n";
    return text + "\x1a";
}

RunResult Tagn(const fs::path& drive, const std::string& input, const std::string& name = "P") {
    RunOptions options;
    options.input = input;
    return runProgram(TAGN_BINARY, {"--drive", "A=" + drive.string(), name}, options);
}

TEST(TagnSmallDisk, AFullDiskLeavesTheLastWholeLineAndCountsOnlyTheLinesWritten) {
    SmallDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "needs root and tmpfs";
    const std::string source = Source(2500);  // about 55K of output: it cannot fit beside the source
    writeFile(disk.path() / "P.TGS", source);
    const RunResult r = Tagn(disk.path(), "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tagn: " + (disk.path() / "P.BAS").string() + ": No space left on device\n");
    const std::string written = readFile(disk.path() / "P.BAS");
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(written.ends_with(": GOTO 10\r\n")) << written.substr(written.size() - 40);
    const std::size_t lines = static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
    std::string count = std::to_string(lines - 1);  // every line but the first has a reference
    count.insert(0, 4 - std::min<std::size_t>(4, count.size()), ' ');
    EXPECT_NE(r.out.find("\r\nDiskette full, cannot write output file.\r\n\r\nPass 2: " + count +
                         " label(s) substituted.\r\n"),
              std::string::npos)
        << r.out;
}

TEST(TagnSmallDisk, AFullDiskKeepsTheOldOutputAndLeavesNoTemporaryFile) {
    SmallDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "needs root and tmpfs";
    writeFile(disk.path() / "P.TGS", Source(2500));
    writeFile(disk.path() / "P.BAS", "old translation\r\n");
    const RunResult r = Tagn(disk.path(), "y");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Diskette full, cannot write output file."), std::string::npos) << r.out;
    EXPECT_EQ(readFile(disk.path() / "P.BAS"), "old translation\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"P.BAS", "P.TGS"}));
}

TEST(TagnSmallDisk, AReadOnlyDiskIsWriteProtectedNotFull) {
    SmallDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "needs root and tmpfs";
    writeFile(disk.path() / "P.TGS", Source(3));
    writeFile(disk.path() / "Q.TGS", Source(3));
    writeFile(disk.path() / "Q.BAS", "old");
    ASSERT_TRUE(disk.remountReadOnly());
    RunResult r = Tagn(disk.path(), "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\r\nDiskette is write-protected. Cannot create output file.\r\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, "tagn: " + (disk.path() / "P.BAS").string() + ": Read-only file system\n");
    EXPECT_FALSE(fs::exists(disk.path() / "P.BAS"));

    r = Tagn(disk.path(), "y", "Q");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Diskette is write-protected."), std::string::npos) << r.out;
    EXPECT_EQ(readFile(disk.path() / "Q.BAS"), "old");
}

TEST(TagnSmallDisk, AnImmutableOutputIsReadOnlyNotFull) {
    SmallDisk disk(64);
    if (!disk.mounted() || !haveCommand("chattr")) GTEST_SKIP() << "needs root, tmpfs and chattr";
    writeFile(disk.path() / "P.TGS", Source(3));
    writeFile(disk.path() / "P.BAS", "old");
    if (std::system(("chattr +i " + (disk.path() / "P.BAS").string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this tmpfs keeps no immutable flag";
    const RunResult r = Tagn(disk.path(), "yyy");
    std::system(("chattr -i " + (disk.path() / "P.BAS").string()).c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\r\nFile P       .BAS is read-only. Cannot create output file.\r\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("overwritten"), std::string::npos) << "refused before the question";
    EXPECT_EQ(r.err, "tagn: " + (disk.path() / "P.BAS").string() +
                         ": the file cannot be changed: Operation not permitted\n");
    EXPECT_EQ(readFile(disk.path() / "P.BAS"), "old");
}

// A folder that takes no new file (immutable here, so that root is refused
// too) is said before the question whether to replace a file in it.
TEST(TagnFaults, AFolderThatCannotBeWrittenIsSaidBeforeTheQuestion) {
    if (!haveCommand("chattr")) GTEST_SKIP() << "needs chattr";
    TagnFolder f;
    writeFile(f.drive / "HELLO.BAS", "old");
    if (std::system(("chattr +i " + f.drive.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system keeps no immutable flag";
    const RunResult r = f.run("yyy");
    std::system(("chattr -i " + f.drive.string()).c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\r\n" + writeProtected + "\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("overwritten"), std::string::npos) << "refused before the question";
    EXPECT_EQ(r.err, "tagn: " + (f.drive / "HELLO.BAS").string() + ": Operation not permitted\n");
    EXPECT_EQ(readFile(f.drive / "HELLO.BAS"), "old");
}

// ---- signals while the output is being written ------------------------------

// TAGN writing P.BAS, held in pass 2 by a console that nobody reads (the
// undefined-label messages fill the pipe), then ended by `signal`: an old
// P.BAS stays as it was, a new one is never seen, and the file written
// beside is gone (but after SIGKILL, which no program can act on).
TEST(TagnSignals, ATemporaryFileIsRemovedWhenTheProgramIsEnded) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGKILL}) {
        for (bool old : {true, false}) {
            SCOPED_TRACE(std::to_string(signal) + (old ? " replacing" : " new"));
            ScratchFolder a;
            std::string source;
            for (int i = 0; i < 4000; ++i) source += "GOTO !NOWHERE\r\n";
            writeFile(a / "P.TGS", source + "\x1a");
            if (old) writeFile(a / "P.BAS", "old");
            int in[2], out[2];
            ASSERT_EQ(::pipe(in), 0);
            ASSERT_EQ(::pipe(out), 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(in[0], 0);
                ::dup2(out[1], 1);
                ::dup2(out[1], 2);
                for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
                for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(s, SIG_DFL);
                ::execl(TAGN_BINARY, TAGN_BINARY, "--drive", ("A=" + a.str()).c_str(), "P", nullptr);
                ::_exit(127);
            }
            ::close(in[0]);
            ::close(out[1]);
            ASSERT_EQ(::write(in[1], "y", 1), 1);
            ::close(in[1]);
            bool temporary = false;
            for (int i = 0; i < 600 && !temporary; ++i) {
                for (const auto& e : fs::directory_iterator(a.path()))
                    if (e.path().filename().string().starts_with(".P.BAS.")) temporary = true;
                if (!temporary) ::usleep(50000);
            }
            ASSERT_TRUE(temporary) << "pass 2 never began";
            ::kill(pid, signal);
            int raw = 0;
            ::waitpid(pid, &raw, 0);
            ::close(out[0]);
            EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal) << signal;
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(a.path()))
                if (signal != SIGKILL || !e.path().filename().string().starts_with(".P.BAS."))
                    names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            const std::vector<std::string> left =
                old ? std::vector<std::string>{"P.BAS", "P.TGS"} : std::vector<std::string>{"P.TGS"};
            EXPECT_EQ(names, left);
            if (old) {
                EXPECT_EQ(readFile(a / "P.BAS"), "old");
            }
        }
    }
}

}  // namespace
}  // namespace faults
