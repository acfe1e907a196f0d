// Diskette drives A: to D:, each standing as a 163,840-byte image file of the
// 160K single-sided diskette (logical sector n at byte offset 512 * n), and
// the default drive. Programs transfer whole sectors by drive number (0 for
// A:) and learn only success or failure, as with absolute disk reads and
// writes on the PC.
//
// A drive without an image, an image that is missing, is not a regular file
// or is of another size fails every transfer, as a drive without a diskette
// does (a named pipe or a device is refused without waiting on it). A
// read-only image fails every write. A write goes to the file in place,
// followed by fsync; a failure may leave some of its sectors written.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class Diskettes {
public:
    static constexpr int sectorBytes = 512;
    static constexpr int sectorCount = 320;
    static constexpr long imageBytes = 163840L;
    static constexpr int driveCount = 4;

    // Puts the image file `imagePath` in drive `letter` ('A' to 'D', either
    // case); other letters are ignored. The file is not opened here.
    void insert(char letter, std::string imagePath);
    // The image path of a drive (0 for A:); empty when it has none.
    std::string image(int drive) const;

    // The DOS default drive, 0 for A:. A when never set.
    void setDefaultDrive(char letter);
    int defaultDrive() const { return default_; }

    // Reads `count` sectors from logical sector `first` of `drive` into the
    // start of `into`. Fails when the drive, the image, the sector range or
    // the buffer's size does not allow the whole transfer; nothing is read
    // then.
    bool readSectors(int drive, int first, int count, std::span<std::uint8_t> into) const;
    // Writes `count` sectors from the start of `from` to logical sector
    // `first` of `drive`. Fails, writing nothing, on the same grounds as a
    // read or when the image may not be written.
    bool writeSectors(int drive, int first, int count, std::span<const std::uint8_t> from) const;

private:
    std::array<std::string, driveCount> images_;
    int default_ = 0;
};

}  // namespace platform
