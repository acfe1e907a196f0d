// File services by file control block: a file is named by a drive number, an
// 8-character name and a 3-character extension, both in capitals and padded
// with blanks, and is read and written in blocks of one-byte records.
//
// The names map onto the folders of the drives (platform/drives.h): a name is
// found without regard to case and never outside its drive's folder. A name
// that holds "?" (a wildcard), "/" or "\" names no file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace platform {

struct FcbName {
    int drive = 0;  // 0 the default drive, 1 A:, 2 B:, 3 C:, 4 D:
    std::array<char, 8> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::array<char, 3> extension{' ', ' ', ' '};

    bool nameBlank() const;
    bool extensionBlank() const;
};

// What the parse of a typed file name gives.
struct FcbParse {
    FcbName fcb;
    bool wildcard = false;  // a "*" or "?" stood in the name or extension
    bool badDrive = false;  // the drive letter given names no drive
    std::size_t end = 0;    // the position after the parsed text
};

// Parses `text` as a file name: leading blanks and separators (: . ; , = +
// and TAB) are skipped; "X:" names the drive; the name runs to a terminator
// and is cut to 8 characters, a "." begins the extension, cut to 3; letters
// are made capitals; "*" fills the rest of its field with "?". "/" and "\"
// are kept in the name, which then names no file.
FcbParse parseFcbName(std::string_view text, const Drives& drives);

// Return codes of a block read.
namespace blockRead {
inline constexpr int allRead = 0;
inline constexpr int endOfFile = 1;        // fewer records than asked for
inline constexpr int areaTooSmall = 2;     // the records would not fit; none read
inline constexpr int partialRecord = 3;    // the host failed to read the rest
}  // namespace blockRead

class FcbFile {
public:
    FcbFile() = default;
    FcbFile(int fd, std::uint32_t size) : fd_(fd), size_(size) {}
    // A file that takes the place of `target` only when it is closed after
    // every write succeeded; until then it is the temporary file `temp`.
    FcbFile(int fd, std::string temp, std::string target)
        : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}
    FcbFile(FcbFile&& other) noexcept;
    FcbFile& operator=(FcbFile&& other) noexcept;
    FcbFile(const FcbFile&) = delete;
    FcbFile& operator=(const FcbFile&) = delete;
    ~FcbFile();

    bool isOpen() const { return fd_ >= 0; }
    // The size of the file when it was opened, in bytes (at most 2^32 - 1).
    std::uint32_t size() const { return size_; }

    struct ReadResult {
        std::uint32_t records = 0;
        int code = blockRead::allRead;
    };
    // Reads `records` one-byte records from the current record on into the
    // start of `area`.
    ReadResult readBlock(std::span<std::uint8_t> area, std::uint32_t records);
    // Writes the records at the current end of what was written. Returns 0,
    // or 1 when they could not all be written (the diskette is full).
    int writeBlock(std::span<const std::uint8_t> records);
    // Closes the file; false when the host reports that what was written
    // could not be kept. A file that replaces an older one puts itself in
    // the older one's place here, and only when every write succeeded;
    // otherwise the older file stays as it was.
    bool close();

private:
    int fd_ = -1;
    std::uint32_t size_ = 0;
    std::string temp_, target_;
    bool writeFailed_ = false;
};

class FcbServices {
public:
    FcbServices(const Drives& drives, char defaultDrive)
        : drives_(drives), defaultDrive_(defaultDrive) {}

    FcbParse parseName(std::string_view text) const { return parseFcbName(text, drives_); }
    // Opens an existing file for reading; nothing when it is not found.
    std::optional<FcbFile> open(const FcbName& name) const;
    // Whether a file of that name exists.
    bool search(const FcbName& name) const;
    // Creates the file, emptying an existing one; nothing when it cannot be
    // made. An existing file is not emptied at once: the new one is written
    // beside it and replaces it when it is closed whole, so a diskette that
    // fills up never costs the user the old file.
    std::optional<FcbFile> create(const FcbName& name) const;

    // The DOS form of a name, "NAME.EXT" ("NAME" without an extension);
    // empty when the name cannot name a file.
    static std::string dosName(const FcbName& name);

private:
    // The letter of the drive, or 0 when the number names none.
    char driveLetter(int drive) const;

    const Drives& drives_;
    char defaultDrive_;
};

}  // namespace platform
