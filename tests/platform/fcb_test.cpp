// File-control-block services: the parse of a typed name, and files on a
// drive folder read and written by block.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "devices/drives.h"
#include "devices/fcb.h"
#include "tests/support/scratch_folder.h"

namespace {

using test_support::ScratchFolder;

// drive is 0 for the default and 1 upward from A; name and extension are blank-padded to 8 and 3
// characters.
struct ParseCase {
    std::string text;
    int drive;
    std::string name, extension;  // 8 and 3 characters
    bool wildcard, badDrive;
};

class FcbParseCase : public ::testing::TestWithParam<ParseCase> {};

// Only A and B are mapped here, so a name on C is parsed in full but flagged with badDrive.
TEST_P(FcbParseCase, Gives) {
    const ParseCase& c = GetParam();
    platform::Drives drives;
    drives.map('A', "/tmp");
    drives.map('B', "/tmp");
    platform::FcbParse p = platform::parseFcbName(c.text, drives);
    EXPECT_EQ(p.fcb.drive, c.drive) << c.text;
    EXPECT_EQ(std::string(p.fcb.name.begin(), p.fcb.name.end()), c.name) << c.text;
    EXPECT_EQ(std::string(p.fcb.extension.begin(), p.fcb.extension.end()), c.extension) << c.text;
    EXPECT_EQ(p.wildcard, c.wildcard) << c.text;
    EXPECT_EQ(p.badDrive, c.badDrive) << c.text;
}

// Leading blanks and separators are skipped, letters raised to capitals, and long parts cut to 8
// and 3; "*" fills the rest of its part with '?', a blank ends the name, and a slash or backslash
// is kept in it.
INSTANTIATE_TEST_SUITE_P(
    Names, FcbParseCase,
    ::testing::Values(ParseCase{"prog", 0, "PROG    ", "   ", false, false},
                      ParseCase{"  ;,prog.tgs", 0, "PROG    ", "TGS", false, false},
                      ParseCase{"b:Prog.Txt", 2, "PROG    ", "TXT", false, false},
                      ParseCase{"B:", 2, "        ", "   ", false, false},
                      ParseCase{"c:prog", 3, "PROG    ", "   ", false, true},
                      ParseCase{"LONGERNAME.BASIC", 0, "LONGERNA", "BAS", false, false},
                      ParseCase{"P*.T?S", 0, "P???????", "T?S", true, false},
                      ParseCase{"*", 0, "????????", "   ", true, false},
                      ParseCase{"ONE TWO", 0, "ONE     ", "   ", false, false},
                      ParseCase{"SUB/PROG", 0, "SUB/PROG", "   ", false, false},
                      ParseCase{"..\\X", 0, "\\X      ", "   ", false, false},
                      ParseCase{"", 0, "        ", "   ", false, false}));

TEST(FcbFiles, ReadByBlockWithTheCodesOfTheEnd) {
    ScratchFolder a;
    a.put("data.tgs", "0123456789");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    // The typed capitals find the file spelled in small letters on the host.
    platform::FcbParse name = files.parseName("DATA.TGS");
    ASSERT_TRUE(files.search(name.fcb));

    std::array<std::uint8_t, 16> area{};
    std::optional<platform::FcbFile> file = files.open(name.fcb);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    // Asking for 17 records with a 16-byte area is refused before anything is read; records here
    // are single bytes, as the counts below show.
    EXPECT_EQ(file->readBlock(area, 17).code, platform::blockRead::areaTooSmall);
    platform::FcbFile::ReadResult r = file->readBlock(area, 4);
    EXPECT_EQ(r.records, 4u);
    EXPECT_EQ(r.code, platform::blockRead::allRead);
    // Of 16 records asked, only 6 of the 10 bytes remain after the first 4, so the read stops
    // short with endOfFile and the area starts with "456789".
    r = file->readBlock(area, 16);
    EXPECT_EQ(r.records, 6u);
    EXPECT_EQ(r.code, platform::blockRead::endOfFile);
    EXPECT_EQ(std::string(area.begin(), area.begin() + 6), "456789");
    EXPECT_TRUE(file->close());
}

TEST(FcbFiles, CreateEmptiesAndWritesAtTheEnd) {
    ScratchFolder a;
    a.put("OUT.BAS", "old contents");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    // create empties an existing file: the old contents are gone and the two writes follow each
    // other, giving "ABC".
    std::optional<platform::FcbFile> file = files.create(files.parseName("out.bas").fcb).file;
    ASSERT_TRUE(file);
    const std::uint8_t first[] = {'A', 'B'}, second[] = {'C'};
    EXPECT_EQ(file->writeBlock(first).code, 0);
    EXPECT_EQ(file->writeBlock(second).records, 1u);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(a.read("OUT.BAS"), "ABC");

    // A new file takes its name when it is closed, with the permissions a
    // file made by name gets; never over a file made meanwhile.
    std::optional<platform::FcbFile> fresh = files.create(files.parseName("new").fcb).file;
    ASSERT_TRUE(fresh);
    // Until it is closed the new file is not under its name at all.
    EXPECT_FALSE(a.has("NEW"));
    EXPECT_EQ(fresh->writeBlock(second).code, 0);
    EXPECT_TRUE(fresh->close());
    EXPECT_EQ(a.read("NEW"), "C");
    // umask can only be read by setting it, so it is set to 0 and put back at once; the new file
    // must then have 0666 less that mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(a / "NEW").permissions(), static_cast<std::filesystem::perms>(0666 & ~mask));

    std::optional<platform::FcbFile> raced = files.create(files.parseName("RACE").fcb).file;
    ASSERT_TRUE(raced);
    // Another program makes RACE while the file is still open, so close fails and keeps that file
    // rather than writing over it.
    a.put("RACE", "made by another program");
    EXPECT_EQ(raced->writeBlock(first).code, 0);
    EXPECT_FALSE(raced->close());
    EXPECT_EQ(a.read("RACE"), "made by another program");
    // Only the three named files remain, so neither the refused RACE nor any other write left a
    // temporary file behind.
    EXPECT_EQ(a.names(), (std::vector<std::string>{"NEW", "OUT.BAS", "RACE"}));
}

TEST(FcbFiles, AReplacementKeepsThePermissionBitsAndIsDiscardedWhenNotClosed) {
    namespace fs = std::filesystem;
    ScratchFolder a;
    a.put("OUT.BAS", "old");
    // The old file's permission bits are set so that a replacement can be checked for keeping
    // them.
    fs::permissions(a / "OUT.BAS", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    const std::uint8_t bytes[] = {'N', 'E', 'W'};
    {
        std::optional<platform::FcbFile> file = files.create(files.parseName("OUT.BAS").fcb).file;
        ASSERT_TRUE(file);
        file->writeBlock(bytes);
    }  // never closed: the old file stays, the temporary file goes
    // Because the FcbFile was destroyed without close, the written bytes were discarded and the
    // old file stayed.
    EXPECT_EQ(a.read("OUT.BAS"), "old");
    EXPECT_EQ(a.names(), std::vector<std::string>{"OUT.BAS"});

    std::optional<platform::FcbFile> file = files.create(files.parseName("OUT.BAS").fcb).file;
    ASSERT_TRUE(file);
    file->writeBlock(bytes);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(a.read("OUT.BAS"), "NEW");
    // A closed replacement takes the new bytes but keeps the old file's exact permission bits.
    EXPECT_EQ(fs::status(a / "OUT.BAS").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Output names that no file may be written under: each is refused with its
// cause, and nothing inside or outside the drive's folder changes.
TEST(FcbFiles, NamesThatLeadOutOfTheDriveOrToNoFileAreRefused) {
    namespace fs = std::filesystem;
    using platform::FileFault;
    // The drive holds one input file, one read-only file, links out of the folder, to nowhere and
    // to a device, a named pipe, a folder and a link to the input.
    ScratchFolder a, outside;
    outside.put("TARGET", "outside");
    a.put("IN.TGS", "x");
    a.put("RO.BAS", "read-only");
    fs::permissions(a / "RO.BAS", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(outside / "TARGET", a / "OUT1.BAS");
    fs::create_symlink(outside / "NEW", a / "OUT2.BAS");
    fs::create_symlink("/dev/null", a / "OUT3.BAS");
    ASSERT_EQ(::mkfifo((a / "OUT4.BAS").c_str(), 0644), 0);
    fs::create_directory(a / "OUT5.BAS");
    fs::create_symlink("IN.TGS", a / "SAME.BAS");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    // The identity of the opened input lets the output be refused when it would land on that same
    // file, by its name or through a link.
    const platform::FileIdentity input = files.open(files.parseName("IN.TGS").fcb)->identity();

    const struct {
        const char* name;
        FileFault fault;
        const char* reason;
    } cases[] = {
        {"OUT1.BAS", FileFault::notAFile, "a symbolic link that leads out of the drive's folder"},
        {"OUT2.BAS", FileFault::notAFile, "a symbolic link that leads to no file"},
        {"OUT3.BAS", FileFault::notAFile, "a symbolic link that leads out of the drive's folder"},
        {"OUT4.BAS", FileFault::notAFile, "not a file but a named pipe"},
        {"OUT5.BAS", FileFault::notAFile, "not a file but a folder"},
        {"RO.BAS", FileFault::readOnly, "the file is read-only"},
        {"SAME.BAS", FileFault::sameFile, "the output would replace the input file"},
        {"IN.TGS", FileFault::sameFile, "the output would replace the input file"},
    };
    for (const auto& c : cases) {
        const platform::FcbName name = files.parseName(c.name).fcb;
        // checkCreate and create must agree on every refusal, each naming the host path built from
        // the drive's folder and the typed name.
        for (const platform::FcbCreate& made : {files.checkCreate(name, input), files.create(name, input)}) {
            EXPECT_FALSE(made.file) << c.name;
            EXPECT_EQ(made.fault, c.fault) << c.name;
            EXPECT_EQ(made.reason, c.reason) << c.name;
            EXPECT_EQ(made.hostName, a.str() + "/" + c.name) << c.name;
        }
    }
    // The target outside is neither changed nor joined by a file the dangling link named.
    EXPECT_EQ(outside.names(), std::vector<std::string>{"TARGET"});
    EXPECT_EQ(outside.read("TARGET"), "outside");
    EXPECT_EQ(a.read("RO.BAS"), "read-only");
    // Eight entries were made above and eight remain, so no refused create left a file or a
    // temporary one.
    EXPECT_EQ(a.names().size(), 8u);
}

TEST(FcbFiles, ALinkToAFileInsideTheDriveIsWrittenThrough) {
    namespace fs = std::filesystem;
    ScratchFolder a;
    fs::create_directory(a / "SUB");
    a.put("SUB/REAL", "old");
    // The link leads to a file inside the drive's folder, so creating OUT.BAS writes through it.
    fs::create_symlink("SUB/REAL", a / "OUT.BAS");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    std::optional<platform::FcbFile> file = files.create(files.parseName("OUT.BAS").fcb).file;
    ASSERT_TRUE(file);
    const std::uint8_t bytes[] = {'N', 'E', 'W'};
    file->writeBlock(bytes);
    EXPECT_TRUE(file->close());
    // The link itself is kept, and its target receives the new contents.
    EXPECT_TRUE(fs::is_symlink(a / "OUT.BAS"));
    EXPECT_EQ(a.read("SUB/REAL"), "NEW");
}

TEST(FcbFiles, NamesThatNameNoFileAreNeitherFoundNorMade) {
    ScratchFolder a;
    std::filesystem::create_directory(a.path() / "SUB");
    a.put("SUB/X", "x");
    a.put("P?", "x");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    // A slash or backslash, a wildcard, an unmapped drive and an empty name all name no single
    // file, so none is found, opened or created, even where a file of the literal name exists, as
    // with "P?".
    for (const char* text : {"SUB/X", "SUB\\X", "P?", "*", "C:X", ""}) {
        platform::FcbName name = files.parseName(text).fcb;
        EXPECT_FALSE(files.search(name)) << text;
        EXPECT_FALSE(files.open(name)) << text;
        EXPECT_FALSE(files.create(name).file) << text;
    }
    // The folder must still hold only SUB and "P?", so no create made anything.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(a.path()),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
