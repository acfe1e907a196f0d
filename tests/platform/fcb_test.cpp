// File-control-block services: the parse of a typed name, and files on a
// drive folder read and written by block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drives.h"
#include "platform/fcb.h"
#include "tests/support/scratch_folder.h"

namespace {

using test_support::ScratchFolder;

struct ParseCase {
    std::string text;
    int drive;
    std::string name, extension;  // 8 and 3 characters
    bool wildcard, badDrive;
};

class FcbParseCase : public ::testing::TestWithParam<ParseCase> {};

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
    platform::FcbParse name = files.parseName("DATA.TGS");
    ASSERT_TRUE(files.search(name.fcb));

    std::array<std::uint8_t, 16> area{};
    std::optional<platform::FcbFile> file = files.open(name.fcb);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(file->readBlock(area, 17).code, platform::blockRead::areaTooSmall);
    platform::FcbFile::ReadResult r = file->readBlock(area, 4);
    EXPECT_EQ(r.records, 4u);
    EXPECT_EQ(r.code, platform::blockRead::allRead);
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
    std::optional<platform::FcbFile> file = files.create(files.parseName("out.bas").fcb);
    ASSERT_TRUE(file);
    const std::uint8_t first[] = {'A', 'B'}, second[] = {'C'};
    EXPECT_EQ(file->writeBlock(first), 0);
    EXPECT_EQ(file->writeBlock(second), 0);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(a.read("OUT.BAS"), "ABC");

    std::optional<platform::FcbFile> fresh = files.create(files.parseName("new").fcb);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(a.has("NEW"));
}

TEST(FcbFiles, AWriteToAFullDeviceFails) {
    ScratchFolder a;
    std::filesystem::create_symlink("/dev/full", a.path() / "FULL.BAS");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    std::optional<platform::FcbFile> file = files.create(files.parseName("FULL.BAS").fcb);
    ASSERT_TRUE(file);
    const std::uint8_t bytes[] = {'1', '0'};
    EXPECT_NE(file->writeBlock(bytes), 0);
}

TEST(FcbFiles, NamesThatNameNoFileAreNeitherFoundNorMade) {
    ScratchFolder a;
    std::filesystem::create_directory(a.path() / "SUB");
    a.put("SUB/X", "x");
    a.put("P?", "x");
    platform::Drives drives;
    drives.map('A', a.str());
    platform::FcbServices files(drives, 'A');
    for (const char* text : {"SUB/X", "SUB\\X", "P?", "*", "C:X", ""}) {
        platform::FcbName name = files.parseName(text).fcb;
        EXPECT_FALSE(files.search(name)) << text;
        EXPECT_FALSE(files.open(name)) << text;
        EXPECT_FALSE(files.create(name)) << text;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(a.path()),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
