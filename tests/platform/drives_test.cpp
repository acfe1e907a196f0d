/*
 * Checks how drive letters are tied to host folders and how a typed name becomes a host path on
 * one of them. existing, forWriting and program each look a name up in the drive's folder without
 * regard to case, and each refuses a name that would lead out of that folder. Each returns nullopt
 * for a drive that is not mapped. existing and program accept only regular files, and program only
 * executable ones. validName and splitDrive are checked on their text alone, with no folder behind
 * them.
 */
#include "devices/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using test_support::ScratchFolder;
namespace fs = std::filesystem;

// Each test starts with a fresh folder mapped as drive A; inA gives the host path a lookup there
// is expected to return.
struct DrivesTest : ::testing::Test {
    ScratchFolder a;
    Drives drives;
    DrivesTest() { drives.map('A', a.str()); }
    std::string inA(const std::string& name) const { return (a / name).string(); }
};

// Only A to D are mapped, in either case; E and '@' are ignored, and folder gives an empty string
// for any letter without a folder.
TEST_F(DrivesTest, MapsOnlyLettersAToDInEitherCase) {
    drives.map('c', "/tmp");
    drives.map('E', "/tmp");
    drives.map('@', "/tmp");
    EXPECT_TRUE(drives.mapped('a'));
    EXPECT_TRUE(drives.mapped('C'));
    EXPECT_FALSE(drives.mapped('B'));
    EXPECT_FALSE(drives.mapped('E'));
    EXPECT_FALSE(drives.mapped('@'));
    EXPECT_EQ(drives.folder('C'), "/tmp");
    EXPECT_EQ(drives.folder('B'), "");
    EXPECT_EQ(drives.folder('E'), "");
}

// Blanks and a name of three dots are allowed, while an empty name, "." and "..", any slash or
// backslash and an embedded NUL byte are refused.
TEST(Drives, ValidNames) {
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"TALLYOPT", true}, {"PROG.BAS", true},  {"a b", true},   {"...", true},    {"", false},
        {".", false},       {"..", false},       {"x/y", false},  {"/etc", false},  {"..\\X", false},
        {"A\\B", false},    {std::string("A\0B", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Drives::validName(c.name), c.valid) << c.name;
}

// A match returns the host's own spelling of the file; a name that is only a prefix of a file
// matches nothing.
TEST_F(DrivesTest, ExistingMatchesWithoutRegardToCase) {
    a.put("tallyopt", "x");
    a.put("Prog.Bas", "x");
    EXPECT_EQ(drives.existing('A', "TALLYOPT"), inA("tallyopt"));
    EXPECT_EQ(drives.existing('a', "prog.BAS"), inA("Prog.Bas"));
    EXPECT_EQ(drives.existing('A', "TALLYOP"), std::nullopt);
    EXPECT_EQ(drives.existing('B', "TALLYOPT"), std::nullopt);  // not mapped
}

// An exact match in case is taken first; otherwise the first match in byte order wins, and
// capitals sort before small letters, so "pROG.BAS" gets "PROG.BAS" ahead of "Prog.bas" and
// "prog.bas".
TEST_F(DrivesTest, ExactCaseWinsAmongSeveralMatches) {
    a.put("prog.bas", "x");
    a.put("PROG.BAS", "x");
    a.put("Prog.bas", "x");
    EXPECT_EQ(drives.existing('A', "Prog.bas"), inA("Prog.bas"));
    EXPECT_EQ(drives.existing('A', "PROG.BAS"), inA("PROG.BAS"));
    EXPECT_EQ(drives.existing('A', "pROG.BAS"), inA("PROG.BAS"));  // sorted first otherwise
}

// One trailing dot is dropped, so "prog." finds PROG and "new." is written as NEW; with two dots
// "prog.." is left as it is and finds nothing.
TEST_F(DrivesTest, ANameEndingInALoneDotIsTheNameWithoutIt) {
    a.put("PROG", "x");
    EXPECT_EQ(drives.existing('A', "prog."), inA("PROG"));
    EXPECT_EQ(drives.forWriting('A', "new."), inA("NEW"));
    EXPECT_EQ(drives.existing('A', "prog.."), std::nullopt);
}

TEST_F(DrivesTest, BlanksAfterANameArePadding) {
    // A blank default extension makes "PROG1 " of a typed PROG1.
    a.put("PROG1", "x");
    // Trailing blanks are dropped, and "prog1.  " loses its blanks and then its dot, finding
    // PROG1.
    EXPECT_EQ(drives.existing('A', "PROG1 "), inA("PROG1"));
    EXPECT_EQ(drives.existing('A', "prog1.  "), inA("PROG1"));
    EXPECT_EQ(drives.forWriting('A', "NEW  "), inA("NEW"));
}

// A folder and a link that leads to no file both count as absent, though each has an entry of the
// name.
TEST_F(DrivesTest, OnlyRegularFilesExist) {
    fs::create_directory(a / "SUB");
    EXPECT_EQ(drives.existing('A', "SUB"), std::nullopt);
    fs::create_symlink(a / "nowhere", a / "DANGLING");
    EXPECT_EQ(drives.existing('A', "DANGLING"), std::nullopt);
}

TEST_F(DrivesTest, NoNameLeavesTheFolder) {
    ScratchFolder outside;
    outside.put("SECRET", "s");
    fs::create_directory(a / "SUB");
    a.put("SUB/INNER", "i");
    // A relative path that climbs out of the drive's folder toward the other scratch folder.
    const std::string up = "../" + outside.path().filename().string() + "/SECRET";
    // Every name here is refused by all three lookups, whether it climbs out, goes down into SUB,
    // is absolute or names a folder itself.
    for (const std::string& name : {up, std::string("SUB/INNER"), std::string("SUB\\INNER"), outside.str() + "/SECRET",
                                   std::string(".."), std::string(".")}) {
        EXPECT_EQ(drives.existing('A', name), std::nullopt) << name;
        EXPECT_EQ(drives.forWriting('A', name), std::nullopt) << name;
        EXPECT_EQ(drives.program('A', name), std::nullopt) << name;
    }
}

TEST_F(DrivesTest, ASymlinkCountsOnlyWhileItStaysInTheFolder) {
    ScratchFolder outside;
    outside.put("SECRET", "s");
    ::chmod((outside / "SECRET").c_str(), 0755);
    // Both links lead out of the folder, the target even being executable, and neither counts for
    // existing or program.
    fs::create_symlink(outside / "SECRET", a / "LEAK");
    fs::create_symlink(outside / "SECRET", a / "LEAK.EXE");
    a.put("REAL.DAT", "r");
    fs::create_symlink("REAL.DAT", a / "ALIAS.DAT");
    EXPECT_EQ(drives.existing('A', "LEAK"), std::nullopt);
    EXPECT_EQ(drives.program('A', "LEAK"), std::nullopt);
    // A link whose target stays inside the folder is found, and the path returned is the link's
    // own name, not REAL.DAT.
    EXPECT_EQ(drives.existing('A', "alias.dat"), inA("ALIAS.DAT"));
}

// An existing file keeps its host spelling; a new name is written in capitals; an unmapped drive
// or an empty name gives nullopt.
TEST_F(DrivesTest, ForWritingKeepsTheHostNameOrUsesCapitals) {
    a.put("tallyopt", "x");
    EXPECT_EQ(drives.forWriting('A', "TALLYOPT"), inA("tallyopt"));
    EXPECT_EQ(drives.forWriting('A', "new.bas"), inA("NEW.BAS"));
    EXPECT_EQ(drives.forWriting('B', "NEW.BAS"), std::nullopt);
    EXPECT_EQ(drives.forWriting('A', ""), std::nullopt);
}

// The candidates are the name and the name with ".exe", each matched without regard to case, and a
// file counts only once it is executable.
TEST_F(DrivesTest, ProgramIsAnExecutableFileOfTheNameOrTheNameWithExe) {
    EXPECT_EQ(drives.program('A', "PLEDGE"), std::nullopt);
    a.put("pledge.exe", "#!/bin/sh\n");
    EXPECT_EQ(drives.program('A', "PLEDGE"), std::nullopt);  // not executable
    ::chmod((a / "pledge.exe").c_str(), 0755);
    EXPECT_EQ(drives.program('A', "PLEDGE"), inA("pledge.exe"));
    a.put("Pledge", "#!/bin/sh\n");
    ::chmod((a / "Pledge").c_str(), 0755);
    // With both present and executable, the plain name is taken before the one with ".exe".
    EXPECT_EQ(drives.program('A', "PLEDGE"), inA("Pledge"));  // the plain name first
    EXPECT_EQ(drives.program('B', "PLEDGE"), std::nullopt);
    fs::create_directory(a / "TOOL");
    // A folder named TOOL is no program, although folders carry the search bit.
    EXPECT_EQ(drives.program('A', "TOOL"), std::nullopt);
}

// A folder that marks every file executable (a DOS diskette mounted on the
// host) may hold the DOS program itself: it is no program of the host, and
// the search goes on to the next name.
TEST_F(DrivesTest, ADosProgramMarkedExecutableIsNotAProgramOfTheHost) {
    a.put("PLEDGE", std::string("MZ\x90\x00", 4));
    ::chmod((a / "PLEDGE").c_str(), 0755);
    a.put("PLEDGE.TXT", "#!/bin/sh\n");
    ::chmod((a / "PLEDGE.TXT").c_str(), 0755);
    // PLEDGE.TXT is executable yet never tried, so nothing is found while the only other candidate
    // is the DOS program.
    EXPECT_EQ(drives.program('A', "PLEDGE"), std::nullopt);
    a.put("PLEDGE.EXE", "\x7f" "ELF and the rest");
    ::chmod((a / "PLEDGE.EXE").c_str(), 0755);
    // Once a host program under the ".EXE" name exists, the search passes over PLEDGE and returns
    // it.
    EXPECT_EQ(drives.program('A', "PLEDGE"), inA("PLEDGE.EXE"));
}

// A letter and a colon set the drive, raised to a capital even for E, which map refuses; without
// them the default 'A' applies and the whole text, colon included, stays the name.
TEST(Drives, SplitDrive) {
    const struct {
        const char* text;
        char drive;
        const char* name;
    } cases[] = {
        {"B:X.BAS", 'B', "X.BAS"}, {"b:x", 'B', "x"},  {"X.BAS", 'A', "X.BAS"}, {"C:", 'C', ""},
        {"", 'A', ""},             {":X", 'A', ":X"}, {"1:X", 'A', "1:X"},    {"E:X", 'E', "X"},
    };
    for (const auto& c : cases) {
        const DrivePath p = splitDrive(c.text, 'A');
        EXPECT_EQ(p.drive, c.drive) << c.text;
        EXPECT_EQ(p.name, c.name) << c.text;
    }
}

}  // namespace
}  // namespace platform
