// Sector transfers on diskette image files.
#include "devices/disk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace {

using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;
using platform::Diskettes;

// Each byte is its sector number XOR its offset mod 251, cut to the low eight bits, so a sector
// from the wrong place, or one shifted within itself, differs: byte 1027 lies in sector 2 at 1027
// % 251 = 23, giving 2 ^ 23 = 21.
std::string patternImage() {
    std::string bytes(Diskettes::imageBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i / 512) ^ (i % 251));
    return bytes;
}

// The image file is written before it is inserted as drive A, which the transfers address as drive
// 0; each fixture has its own scratch folder, so no two tests share a file.
struct Fixture {
    ScratchFolder dir;
    std::string path = (dir / "a.img").string();
    Diskettes drives;
    explicit Fixture(const std::string& bytes) {
        writeFile(path, bytes);
        drives.insert('A', path);
    }
};

TEST(Diskettes, ReadsSectorsAtTheirOffsets) {
    const std::string image = patternImage();
    Fixture f(image);
    std::vector<std::uint8_t> buffer(3 * 512);
    // Sectors 317 to 319 are read; the refused case of 2 sectors from 319 below shows 319 to be
    // the last sector, so this read ends exactly at the image's end.
    ASSERT_TRUE(f.drives.readSectors(0, 317, 3, buffer));
    // The buffer must equal the image from byte 317 * 512 = 162304 on, compared as unsigned bytes
    // since the image is held as chars.
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), image.begin() + 317 * 512,
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST(Diskettes, WritesOnlyTheNamedSectors) {
    std::string image = patternImage();
    Fixture f(image);
    std::vector<std::uint8_t> data(2 * 512, 0xAB);
    // Two sectors from sector 3 cover bytes 1536 to 2559; the expected image gets the same fill
    // there and must equal the whole file, so no byte outside that range moved.
    ASSERT_TRUE(f.drives.writeSectors(0, 3, 2, data));
    std::fill(image.begin() + 3 * 512, image.begin() + 5 * 512, static_cast<char>(0xAB));
    EXPECT_EQ(readFile(f.path), image);
}

TEST(Diskettes, RefusedTransfersTouchNothing) {
    const std::string image = patternImage();
    Fixture f(image);
    std::vector<std::uint8_t> big(321 * 512, 0x11);
    std::vector<std::uint8_t> small(512, 0x11);
    // Each case breaks one rule: only drive 0 holds an image, 4 and -1 lie outside the drive
    // numbers, the transfer must end inside the image, at least one sector must move, and the
    // buffer must hold count * 512 bytes; the large buffer keeps the past-the-end case from
    // failing on buffer size alone.
    struct Case {
        const char* what;
        int drive, first, count;
        std::span<std::uint8_t> buffer;
    } cases[] = {
        {"drive without image", 1, 0, 1, small},
        {"drive number out of range", 4, 0, 1, small},
        {"negative drive", -1, 0, 1, small},
        {"past the last sector", 0, 319, 2, big},
        {"negative sector", 0, -1, 1, small},
        {"no sectors", 0, 0, 0, small},
        {"buffer too small", 0, 0, 2, small},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(f.drives.readSectors(c.drive, c.first, c.count, c.buffer)) << c.what;
        EXPECT_FALSE(f.drives.writeSectors(c.drive, c.first, c.count, c.buffer)) << c.what;
    }
    // Every read and write above was refused, so the file must still be byte for byte as written.
    EXPECT_EQ(readFile(f.path), image);
}

TEST(Diskettes, ImageOfAnotherSizeOrMissingFailsEveryTransfer) {
    std::vector<std::uint8_t> buffer(512, 0x22);
    // Sizes one byte either side of 163840 (the 320 sectors shown above), an empty file and a
    // larger one all fail, and none is changed by the refused write.
    for (long size : {0L, 163839L, 163841L, 368640L}) {
        const std::string image(static_cast<std::size_t>(size), 'x');
        Fixture f(image);
        EXPECT_FALSE(f.drives.readSectors(0, 0, 1, buffer)) << size;
        EXPECT_FALSE(f.drives.writeSectors(0, 0, 1, buffer)) << size;
        EXPECT_EQ(readFile(f.path), image) << size;
    }
    Fixture f(patternImage());
    // The image is removed after it was inserted, so the transfers must find it gone then rather
    // than rely on what insertion saw.
    std::filesystem::remove(f.path);
    EXPECT_FALSE(f.drives.readSectors(0, 0, 1, buffer));
    EXPECT_FALSE(f.drives.writeSectors(0, 0, 1, buffer));
    EXPECT_FALSE(std::filesystem::exists(f.path)) << "a write must never create the image";
}

TEST(Diskettes, ImageThatIsNoRegularFileFailsAtOnce) {
    // A named pipe without a writer must not hold the program up, and a
    // folder is no diskette.
    ScratchFolder dir;
    const auto fifo = dir / "pipe.img";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.img");
    std::vector<std::uint8_t> buffer(512, 0x44);
    for (const char* name : {"pipe.img", "folder.img"}) {
        Diskettes drives;
        drives.insert('A', (dir / name).string());
        EXPECT_FALSE(drives.readSectors(0, 0, 1, buffer)) << name;
        EXPECT_FALSE(drives.writeSectors(0, 0, 1, buffer)) << name;
    }
}

TEST(Diskettes, ReadOnlyImageIsReadButNeverWritten) {
    const std::string image = patternImage();
    Fixture f(image);
    // With the file read-only, reading sector 1 still succeeds while the write of that sector is
    // refused and leaves the file unchanged.
    ASSERT_EQ(chmod(f.path.c_str(), 0444), 0);
    std::vector<std::uint8_t> buffer(512, 0x33);
    EXPECT_TRUE(f.drives.readSectors(0, 1, 1, buffer));
    EXPECT_FALSE(f.drives.writeSectors(0, 1, 1, buffer));
    EXPECT_EQ(readFile(f.path), image);
}

TEST(Diskettes, DriveLettersAndDefaultDrive) {
    const std::string image = patternImage();
    Fixture f(image);
    // This second Diskettes has no drive A; letters are taken in either case, 'c' naming drive 2.
    Diskettes drives;
    drives.insert('c', f.path);
    drives.insert('E', "/nonexistent");
    EXPECT_EQ(drives.defaultDrive(), 0);
    drives.setDefaultDrive('c');
    EXPECT_EQ(drives.defaultDrive(), 2);
    // An unknown letter leaves the default drive as it was.
    drives.setDefaultDrive('Z');
    EXPECT_EQ(drives.defaultDrive(), 2);
    std::vector<std::uint8_t> buffer(512);
    EXPECT_TRUE(drives.readSectors(2, 0, 1, buffer));
    // Drive 0 holds no image in this object, although the fixture's own drives hold one at A.
    EXPECT_FALSE(drives.readSectors(0, 0, 1, buffer));
}

}  // namespace
