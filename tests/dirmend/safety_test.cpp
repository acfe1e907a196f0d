// DIRMEND never leaves a diskette worse than it found it: the built program
// on images made by mtools and mkfs.fat and damaged with small byte edits,
// each change checked byte for byte and with fsck.fat -n; writes cut short by
// a file-size limit, an injected error and a kill; two programs at one image;
// and --undo putting back each kind of change.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunOptions;
using test_support::RunResult;
using test_support::runProgram;

constexpr std::size_t sector = 512;
constexpr std::size_t entryAt(int i) { return 3 * sector + 32 * static_cast<std::size_t>(i); }

const std::string writeError = " DISK WRITE ERROR. FUNCTION ABORTED.";
const std::string changedError = " DISK CHANGED SINCE IT WAS READ. NO ACTION TAKEN.";
const std::string notSingleSided = " DISK IS NOT A 160K SINGLE SIDED DISK. NO ACTION TAKEN.";
const std::string inUse = " FIRST SECTOR NOW BELONGS TO ANOTHER FILE. NO ACTION TAKEN.";
const std::string nameTaken = " FILE NAME ALREADY IN DIRECTORY. NO ACTION TAKEN.";

bool have(const std::string& tool) { return runCommand("command -v " + tool + " >/dev/null 2>&1").status == 0; }

// Table entry n of copy 1 or 2 of an image's allocation table.
int fatEntry(const std::string& image, int copy, int n) {
    const std::size_t p = sector * static_cast<std::size_t>(copy) + static_cast<std::size_t>(n + n / 2);
    const unsigned w = static_cast<unsigned char>(image[p]) | (static_cast<unsigned char>(image[p + 1]) << 8);
    return static_cast<int>((n % 2 ? w >> 4 : w) & 0xFFF);
}

void setFat(std::string& image, int copy, int n, int value) {
    const std::size_t p = sector * static_cast<std::size_t>(copy) + static_cast<std::size_t>(n + n / 2);
    unsigned w = static_cast<unsigned char>(image[p]) | (static_cast<unsigned char>(image[p + 1]) << 8);
    w = n % 2 ? (w & 0x000Fu) | (static_cast<unsigned>(value) << 4) : (w & 0xF000u) | static_cast<unsigned>(value);
    image[p] = static_cast<char>(w & 0xFF);
    image[p + 1] = static_cast<char>(w >> 8);
}

int fsck(const fs::path& image) {
    return runCommand("fsck.fat -n " + shellQuote(image.string()) + " >/dev/null 2>&1").status;
}

// The program headless: keys in, the screen on standard output.
RunResult runKeys(const ScratchFolder& dir, const std::string& keys, const fs::path& image, RunOptions options = {}) {
    writeFile(dir / "keys", keys);
    return runProgram(DIRMEND_BIN, {"--keys", (dir / "keys").string(), "--screen", "/dev/stdout", image.string()},
                      options);
}

RunResult undo(const fs::path& image) { return runProgram(DIRMEND_BIN, {"--undo", image.string()}); }

// A 160K diskette by mtools: LONG.TXT (clusters 2 to 4), ONE.TXT (5),
// TWO.TXT (6) and ZNE.TXT (7); ONE.TXT and TWO.TXT erased. File numbers:
// 1 LONG, 2 the erased ONE, 3 the erased TWO, 4 ZNE.
class Diskette : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveMtools() || !have("fsck.fat")) GTEST_SKIP() << "mtools and dosfstools are needed";
        std::string files;
        for (auto [name, bytes] : {std::pair{"LONG.TXT", 1500}, {"ONE.TXT", 300}, {"TWO.TXT", 200}, {"ZNE.TXT", 100}}) {
            writeFile(dir / name, std::string(static_cast<std::size_t>(bytes), name[0]));
            files.append(" ").append(shellQuote((dir / name).string()));
        }
        const std::string img = shellQuote(image.string());
        ASSERT_EQ(runCommand("export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1; mformat -C -f 160 -i " + img +
                             " :: && mcopy -i " + img + files + " :: && mdel -i " + img +
                             " ::ONE.TXT ::TWO.TXT >/dev/null 2>&1")
                      .status,
                  0);
        clean = readFile(image);
        ASSERT_EQ(fatEntry(clean, 1, 4), 0xFFF);
        ASSERT_EQ(fatEntry(clean, 1, 6), 0);
        ASSERT_EQ(fsck(image), 0);
    }

    ScratchFolder dir;
    fs::path image = dir / "disk.img";
    std::string clean;
};

// Fault: a recover that would cross-link two files or make a second entry
// of one name was written; now it is refused and the image stays as it was.
TEST_F(Diskette, RecoverWritesOnlyWhereNoOtherFileIsHurt) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        int file;
        std::string refusal;  // empty: written
    } cases[] = {
        {"an erased file whose first cluster is free", [](std::string&) {}, 3, ""},
        {"LONG's chain in copy 1 leads into cluster 6", [](std::string& i) { setFat(i, 1, 4, 6); }, 3, inUse},
        {"LONG's chain in copy 2 leads into cluster 6", [](std::string& i) { setFat(i, 2, 4, 6); }, 3, inUse},
        {"ZNE starts at cluster 6, freed in the table",
         [](std::string& i) { i[entryAt(3) + 26] = 6; setFat(i, 1, 7, 0); setFat(i, 2, 7, 0); }, 3, inUse},
        {"ZNE.TXT is there: ONE.TXT would come back as a second ZNE.TXT", [](std::string&) {}, 2, nameTaken},
    };
    for (const Case& c : cases) {
        std::string before = clean;
        c.damage(before);
        writeFile(image, before);
        fs::remove(image.string() + ".undo");
        // A refusal ends the key script at its key wait, the message in view.
        const RunResult r = runKeys(dir, "4y " + std::to_string(c.file) + "<Enter>" + (c.refusal.empty() ? "7" : ""), image);
        if (!c.refusal.empty()) {
            EXPECT_NE(r.out.find(c.refusal), std::string::npos) << c.what << "\n" << r.out;
            EXPECT_EQ(readFile(image), before) << c.what;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        std::string expected = before;
        expected[entryAt(c.file - 1)] = 'Z';
        setFat(expected, 1, 6, 0xFFF);
        setFat(expected, 2, 6, 0xFFF);
        EXPECT_EQ(readFile(image), expected) << c.what;
        EXPECT_EQ(fsck(image), 0) << c.what;
    }
}

// Fault: recover judged only the root's entries, so an erased root entry
// whose first cluster a file inside a folder still holds (its table entry
// damaged to free) was recovered into a cross-link. Ownership now covers
// every chain reachable from the root, folders at every depth.
TEST(Subfolders, RecoverNeverTakesAClusterThatAFileInAFolderHolds) {
    if (!haveMtools() || !have("fsck.fat")) GTEST_SKIP() << "mtools and dosfstools are needed";
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    writeFile(dir / "OLD.TXT", std::string(300, 'o'));
    writeFile(dir / "INNER.TXT", std::string(300, 'i'));
    // SUB (cluster 2), SUB\DEEP (3); OLD.TXT takes 4 and is erased; then
    // SUB\DEEP\INNER.TXT takes cluster 4 again.
    const std::string img = shellQuote(image.string());
    ASSERT_EQ(runCommand("export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1; mformat -C -f 160 -i " + img +
                         " :: && mmd -i " + img + " ::SUB ::SUB/DEEP && mcopy -i " + img + " " +
                         shellQuote((dir / "OLD.TXT").string()) + " :: && mdel -i " + img +
                         " ::OLD.TXT && mcopy -i " + img + " " + shellQuote((dir / "INNER.TXT").string()) +
                         " ::SUB/DEEP >/dev/null 2>&1")
                  .status,
              0);
    std::string before = readFile(image);
    ASSERT_EQ(static_cast<unsigned char>(before[entryAt(1)]), 0xE5u);
    ASSERT_EQ(before[entryAt(1) + 26], 4);
    ASSERT_EQ(fatEntry(before, 1, 4), 0xFFF);
    setFat(before, 1, 4, 0);
    setFat(before, 2, 4, 0);
    writeFile(image, before);

    const RunResult r = runKeys(dir, "4y 2<Enter>", image);
    EXPECT_NE(r.out.find(inUse), std::string::npos) << r.out;
    EXPECT_EQ(readFile(image), before);
    const RunResult listed = runProgram(DIRMEND_BIN, {"--list", image.string()});
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.out.find("\terased\t-----A\t4\t300\t1\tFIRST SECTOR NOW BELONGS TO ANOTHER FILE\tLOST\n"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("check: SUB\\DEEP\\INNER.TXT: cluster 4 of its chain is marked free\n"),
              std::string::npos)
        << listed.out;
}

// Fault: the format check read only the table bytes, so a diskette of
// another layout whose tables begin FE FF FF was written where its directory
// is not (file 17 of a 16-entry directory lies in a file's data).
TEST(Layout, TheBootSectorsParameterBlockMustDescribe160K) {
    if (!have("mkfs.fat") || !have("mcopy")) GTEST_SKIP() << "dosfstools and mtools are needed";
    struct Case {
        const char* what;
        const char* rootEntries;
        std::function<void(std::string&)> edit;
        int file;
        bool written;
    } cases[] = {
        {"the 160K layout", "64", [](std::string&) {}, 1, true},
        {"a DOS 1 diskette: no parameter block, judged by its tables",
         "64", [](std::string& i) { i[11] = 0; i[12] = 0; }, 1, true},
        {"16 directory entries, data from sector 4", "16", [](std::string&) {}, 17, false},
        {"640 sectors in the parameter block", "64", [](std::string& i) { i[19] = char(0x80); i[20] = 2; }, 1, false},
        {"media F8 in the parameter block", "64", [](std::string& i) { i[21] = char(0xF8); }, 1, false},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        const fs::path image = dir / "disk.img";
        writeFile(dir / "DATA.TXT", std::string(600, 'd'));
        ASSERT_EQ(runCommand("mkfs.fat -C -g 1/8 -s 1 -f 2 -M 0xFE -r " + std::string(c.rootEntries) + " " +
                             shellQuote(image.string()) + " 160 >/dev/null 2>&1 && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                             shellQuote(image.string()) + " " + shellQuote((dir / "DATA.TXT").string()) +
                             " ::DATA.TXT >/dev/null 2>&1")
                      .status,
                  0)
            << c.what;
        std::string before = readFile(image);
        c.edit(before);
        writeFile(image, before);
        const RunResult r = runKeys(dir, "6y " + std::to_string(c.file) + "<Enter>" + (c.written ? "7" : ""), image);
        std::string after = readFile(image);
        if (!c.written) {
            EXPECT_NE(r.out.find(notSingleSided), std::string::npos) << c.what << "\n" << r.out;
            EXPECT_EQ(after, before) << c.what;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.what;
        std::string expected = before;
        expected[entryAt(c.file - 1) + 11] = 0x02;
        EXPECT_EQ(after, expected) << c.what;
    }
}

TEST_F(Diskette, UndoPutsBackEachKindOfChangeInTurn) {
    // Recover file 3, uncover file 1, hide file 4: then three undos.
    std::vector<std::string> states{clean};
    for (const char* keys : {"4y 3<Enter>7", "5y 1<Enter>7", "6y 4<Enter>7"}) {
        ASSERT_EQ(runKeys(dir, keys, image).status, 0) << keys;
        states.push_back(readFile(image));
        EXPECT_NE(states.back(), states[states.size() - 2]) << keys;
    }
    for (int step = 3; step >= 1; --step) {
        const RunResult r = undo(image);
        EXPECT_EQ(r.status, 0) << step << r.err;
        EXPECT_NE(r.out.find(step == 3 ? "hide file 4: ZNE     TXT" : step == 2 ? "uncover file 1" : "recover file 3"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(readFile(image), states[static_cast<std::size_t>(step - 1)]) << step;
    }
    EXPECT_EQ(fsck(image), 0);
    const RunResult none = undo(image);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("nothing to undo"), std::string::npos) << none.err;
    EXPECT_EQ(readFile(image), clean);
    EXPECT_FALSE(fs::exists(image.string() + ".undo"));
}

TEST_F(Diskette, UndoRefusesWhenAnotherProgramChangedTheSectorsSince) {
    ASSERT_EQ(runKeys(dir, "6y 1<Enter>7", image).status, 0);
    // mtools makes ZNE.TXT read-only: the directory is no longer as DIRMEND
    // left it.
    ASSERT_EQ(mtools("mattrib", image, "+r ::ZNE.TXT").status, 0);
    const std::string changed = readFile(image);
    const RunResult r = undo(image);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("sectors 1 to 6 no longer hold what the change of"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hide file 1: LONG    TXT"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(image), changed);
    EXPECT_TRUE(fs::exists(image.string() + ".undo"));
}

TEST_F(Diskette, TheBackupKeepsTheLastSixteenChanges) {
    for (int i = 0; i < 18; ++i) ASSERT_EQ(runKeys(dir, i % 2 ? "5y 1<Enter>7" : "6y 1<Enter>7", image).status, 0);
    int undone = 0;
    while (undo(image).status == 0) ++undone;
    EXPECT_EQ(undone, 16);
    // The two oldest changes are gone: the image stands after change 2, a hide.
    std::string afterTwo = clean;
    afterTwo[entryAt(0) + 11] = 0x00;
    EXPECT_EQ(readFile(image), afterTwo);
}

// Fault: under a file-size limit a recover wrote the first table copy and
// stopped; the copies disagreed. The undo backup is written first and fails
// first: nothing is written to the image.
TEST_F(Diskette, AFileSizeLimitStopsTheChangeBeforeTheImageIsTouched) {
    RunOptions limited;
    limited.fileSizeLimit = 1024;
    const RunResult r = runKeys(dir, "4y 3<Enter>", image, limited);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find(writeError), std::string::npos) << r.out;
    EXPECT_EQ(readFile(image), clean);
    EXPECT_NE(r.err.find("disk.img.undo"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
}

// A diskette image on a nearly full disk (a small tmpfs, as root): the
// backup does not fit, so the image is not touched.
TEST_F(Diskette, AFullDiskStopsTheChangeBeforeTheImageIsTouched) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path disk = dir / "small";
    fs::create_directory(disk);
    // One page more than the image: no room for the undo backup.
    if (runCommand("mount -t tmpfs -o size=164k tmpfs " + shellQuote(disk.string()) + " 2>/dev/null").status != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { runCommand("umount " + shellQuote(at.string())); }
    } unmount{disk};
    const fs::path full = disk / "disk.img";
    writeFile(full, clean);
    ASSERT_EQ(readFile(full), clean);
    const RunResult r = runKeys(dir, "4y 3<Enter>", full);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.out.find(writeError), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(full), clean);
}

// A kill or an error at any sector of the write: the image is unchanged,
// wholly changed, or put back by --undo.
TEST_F(Diskette, AWriteCutShortAnywhereIsPutBackByUndo) {
    if (runCommand("strace -o /dev/null true >/dev/null 2>&1").status != 0) GTEST_SKIP() << "strace cannot run here";
    // The recover writes sectors 1 to 6 one by one (writes 1 to 6), then
    // marks its backup written (write 7).
    for (int write = 1; write <= 7; ++write) {
        for (const char* fault : {"signal=KILL", "error=ENOSPC"}) {
            writeFile(image, clean);
            fs::remove(image.string() + ".undo");
            writeFile(dir / "keys", "4y 3<Enter>");
            const std::string inject = "pwrite64:" + std::string(fault) + ":when=" + std::to_string(write);
            const RunResult r = runProgram("/usr/bin/env", {"strace", "-f", "-o", "/dev/null", "-e", "trace=pwrite64",
                                                            "-e", "inject=" + inject, DIRMEND_BIN, "--keys",
                                                            (dir / "keys").string(), "--screen", "/dev/stdout",
                                                            image.string()});
            const std::string after = readFile(image);
            if (std::string(fault) == "error=ENOSPC" && write <= 6) {
                EXPECT_NE(r.out.find(writeError), std::string::npos) << inject;
                EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << inject << r.err;
            }
            if (after == clean) continue;
            const RunResult u = undo(image);
            EXPECT_EQ(u.status, 0) << inject << u.err;
            EXPECT_EQ(readFile(image), clean) << inject;
        }
    }
}

// Fault: two programs hiding different files at once could both report
// success while one hide was lost. Now the loser sees the change and refuses.
TEST_F(Diskette, TwoProgramsAtOneImageNeverLoseAChange) {
    // Each program reads its key script from a pipe and starts only when the
    // script is whole: both are let go at the same moment. Each script ends
    // at the next key wait: the menu, or the refusal.
    const fs::path keys1 = dir / "keys1", keys4 = dir / "keys4";
    ASSERT_EQ(::mkfifo(keys1.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(keys4.c_str(), 0600), 0);
    auto start = [&](const fs::path& keys, const fs::path& screen) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execl(DIRMEND_BIN, DIRMEND_BIN, "--keys", keys.c_str(), "--screen", screen.c_str(), image.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    auto feed = [](const fs::path& fifo) { return ::open(fifo.c_str(), O_WRONLY); };
    int both = 0, refused = 0;
    for (int run = 0; run < 100; ++run) {
        writeFile(image, clean);
        fs::remove(image.string() + ".undo");
        const pid_t a = start(keys1, dir / "screen1");
        const pid_t b = start(keys4, dir / "screen4");
        const int to1 = feed(keys1), to4 = feed(keys4);
        ASSERT_TRUE(to1 >= 0 && to4 >= 0);
        ASSERT_EQ(::write(to1, "6y 1<Enter>", 11), 11);
        ASSERT_EQ(::write(to4, "6y 4<Enter>", 11), 11);
        ::close(to1);
        ::close(to4);
        int status = 0;
        ::waitpid(a, &status, 0);
        ::waitpid(b, &status, 0);
        const std::string after = readFile(image);
        const bool hid1 = after[entryAt(0) + 11] == 0x02, hid4 = after[entryAt(3) + 11] == 0x02;
        if (hid1 && hid4) {
            ++both;
            continue;
        }
        ++refused;
        ASSERT_TRUE(hid1 || hid4) << "run " << run;
        const std::string loser = readFile(dir / (hid1 ? "screen4" : "screen1"));
        ASSERT_NE(loser.find(changedError), std::string::npos) << "run " << run << ": a hide was lost\n" << loser;
    }
    EXPECT_EQ(both + refused, 100);
}

TEST(ClearReasons, AnImageThatCannotBeOpenedEndsBeforeTheMenu) {
    ScratchFolder dir;
    fs::create_directory(dir / "folder.img");
    for (const std::string name : {"missing.img", "folder.img"}) {
        const fs::path image = dir / name;
        const RunResult r =
            runProgram(DIRMEND_BIN, {"--keys", "/dev/null", "--screen", (dir / "screen").string(), image.string()});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.err, "dirmend: " + image.string() +
                             (name == "missing.img" ? ": No such file or directory\n" : ": a folder, not a diskette image\n"));
        EXPECT_FALSE(fs::exists(dir / "screen")) << "the menu must not start";
    }
}

TEST(ClearReasons, AnImageOfTheWrongSizeSaysItsSizeAtTheEnd) {
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    for (std::size_t bytes : {184320u, 327680u, 368640u, 1474560u, 163839u}) {
        writeFile(image, std::string(bytes, '\0'));
        // The key script ends at the read error's key wait.
        const RunResult r = runKeys(dir, "2", image);
        EXPECT_EQ(r.status, 3) << bytes;
        EXPECT_NE(r.out.find(" DISK READ ERROR. FUNCTION ABORTED."), std::string::npos) << bytes;
        EXPECT_EQ(r.err, "key script ended\ndirmend: " + image.string() + ": " + std::to_string(bytes) +
                             " bytes, but a 160K diskette image holds 163840\n")
            << bytes;
    }
}

}  // namespace
}  // namespace dirmend::testing
