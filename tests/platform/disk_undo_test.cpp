// The undo backup beside a diskette image: what a write keeps, what an undo
// accepts (the bytes the change left; for a write cut short, each byte as it
// was or as it was to be), and backups that are not ours, which stop every
// write rather than being replaced.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devices/disk.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::Diskettes;
using platform::UndoOutcome;
using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;

constexpr std::size_t sector = 512;
// "diskette undo backup 1\n" then "change S": S is the state of change 1.
constexpr std::size_t firstState = 23 + 7;

struct Image {
    ScratchFolder dir;
    std::string path = (dir / "a.img").string();
    std::string backup = path + ".undo";
    std::string before = std::string(Diskettes::imageBytes, 'o');
    Diskettes drives;
    Image() {
        writeFile(path, before);
        drives.insert('A', path);
    }
    // Writes sectors 2 and 3 with `fill`, watching sectors 1 to 4.
    bool change(char fill) {
        const std::vector<std::uint8_t> bytes(2 * sector, static_cast<std::uint8_t>(fill));
        Diskettes::Change c = drives.change(0);
        return c && c.writeSectors(2, 2, bytes, {1, 4, "fill"});
    }
};

TEST(UndoBackup, AnUndoPutsBackChangeByChangeAndRemovesTheEmptyBackup) {
    Image m;
    ASSERT_TRUE(m.change('x'));
    const std::string afterX = readFile(m.path);
    ASSERT_TRUE(m.change('y'));
    EXPECT_EQ(readFile(m.path).substr(2 * sector, 2 * sector), std::string(2 * sector, 'y'));
    UndoOutcome u = m.drives.undoLastChange(0);
    EXPECT_EQ(u.kind, UndoOutcome::undone);
    EXPECT_EQ(u.what, "fill");
    EXPECT_EQ(u.left, 1);
    EXPECT_EQ(readFile(m.path), afterX);
    EXPECT_EQ(m.drives.undoLastChange(0).kind, UndoOutcome::undone);
    EXPECT_EQ(readFile(m.path), m.before);
    EXPECT_FALSE(std::filesystem::exists(m.backup));
    EXPECT_EQ(m.drives.undoLastChange(0).kind, UndoOutcome::nothingKept);
}

TEST(UndoBackup, AWriteCutShortIsPutBackButAWholeOneOnlyAsItWasLeft) {
    for (char state : {'W', 'D'}) {
        Image m;
        ASSERT_TRUE(m.change('x'));
        std::string backup = readFile(m.backup);
        ASSERT_EQ(backup[firstState], 'D');
        backup[firstState] = state;
        writeFile(m.backup, backup);
        // Sector 2 written, sector 3 not: what a kill between them leaves.
        std::string torn = m.before;
        torn.replace(2 * sector, sector, std::string(sector, 'x'));
        writeFile(m.path, torn);
        const UndoOutcome u = m.drives.undoLastChange(0);
        if (state == 'W') {
            EXPECT_EQ(u.kind, UndoOutcome::undone);
            EXPECT_EQ(readFile(m.path), m.before);
        } else {
            EXPECT_EQ(u.kind, UndoOutcome::changedSince);
            EXPECT_EQ(readFile(m.path), torn);
        }
    }
}

TEST(UndoBackup, ABackupThatIsNotOursStopsTheWrite) {
    struct Case {
        const char* what;
        void (*make)(const std::string& backup);
    } cases[] = {
        {"another file of that name", [](const std::string& b) { writeFile(b, "my notes\n"); }},
        {"a damaged backup", [](const std::string& b) { writeFile(b, "diskette undo backup 1\nchange D 1 4 2 2 x\n"); }},
        {"a link to elsewhere",
         [](const std::string& b) {
             writeFile(b + ".target", "elsewhere");
             ASSERT_EQ(::symlink((b + ".target").c_str(), b.c_str()), 0);
         }},
        {"a folder", [](const std::string& b) { std::filesystem::create_directory(b); }},
    };
    for (const Case& c : cases) {
        Image m;
        c.make(m.backup);
        EXPECT_FALSE(m.change('x')) << c.what;
        EXPECT_EQ(readFile(m.path), m.before) << c.what;
        ASSERT_FALSE(m.drives.failures().empty()) << c.what;
        EXPECT_NE(m.drives.failures().back().find(m.backup), std::string::npos) << m.drives.failures().back();
        EXPECT_NE(m.drives.undoLastChange(0).kind, UndoOutcome::undone) << c.what;
    }
}

}  // namespace
