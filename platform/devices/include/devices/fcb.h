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

#include "devices/drives.h"

namespace platform {

struct FcbName {
    int drive = 0;  // 0 the default drive, 1 A:, 2 B:, 3 C:, 4 D:
    std::array<char, 8> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::array<char, 3> extension{' ', ' ', ' '};
    // A host file's own name, for a name that the 8 and 3 characters cannot
    // hold whole (a long name given on the host's command line); empty for
    // a DOS name. When set, it alone names the file, and a file it makes is
    // made under this name as it stands.
    std::string hostName;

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

// Which file a name reaches on the host, so that two names of one file are
// known as one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Why a file could not be made or written, in the terms a DOS program can
// tell its user.
enum class FileFault {
    none,
    full,            // no room left (the diskette or its directory is full)
    writeProtected,  // the drive's folder (or the host) refuses the change
    sameFile,        // the file to make is the one being read
    readOnly,        // the file to replace is read-only
    notAFile,        // the name is a device, a pipe, a folder, or a link out of the drive
    other,           // anything else the host reports
};

class FcbFile {
public:
    FcbFile() = default;
    FcbFile(int fd, std::uint32_t size, FileIdentity identity, std::string hostName)
        : fd_(fd), size_(size), identity_(identity), hostName_(std::move(hostName)) {}
    FcbFile(FcbFile&& other) noexcept;
    FcbFile& operator=(FcbFile&& other) noexcept;
    FcbFile(const FcbFile&) = delete;
    FcbFile& operator=(const FcbFile&) = delete;
    // An unfinished replacement is discarded; any other file is closed
    // with what was written.
    ~FcbFile();

    bool isOpen() const { return fd_ >= 0; }
    // The size of the file when it was opened, in bytes (at most 2^32 - 1).
    std::uint32_t size() const { return size_; }
    FileIdentity identity() const { return identity_; }
    // The file as the user knows it on the host: its name alone in the
    // current folder, otherwise its path.
    const std::string& hostName() const { return hostName_; }

    struct ReadResult {
        std::uint32_t records = 0;
        int code = blockRead::allRead;
    };
    // Reads `records` one-byte records from the current record on into the
    // start of `area`.
    ReadResult readBlock(std::span<std::uint8_t> area, std::uint32_t records);

    struct WriteResult {
        std::uint32_t records = 0;  // how many reached the file
        int code = 0;               // 0, or 1 when not all could be written
    };
    // Writes the records at the current end of what was written.
    WriteResult writeBlock(std::span<const std::uint8_t> records);
    // Makes the file end after `size` bytes, as a block write of no records
    // at that record does.
    bool truncate(std::uint32_t size);

    // Closes the file; false when the host reports that what was written
    // could not be kept. A file that replaces an older one puts itself in
    // the older one's place here, and only when every write succeeded;
    // otherwise the older file stays as it was.
    bool close();

    // What went wrong last (after a failed write, truncate or close): the
    // kind and the host's own words.
    FileFault fault() const { return fault_; }
    const std::string& failure() const { return failure_; }

private:
    friend class FcbServices;
    // A file written beside `target` as the hidden file `temp`, which takes
    // the target's place only when closed whole.
    static FcbFile replacement(int fd, std::string temp, std::string target, std::string hostName, bool fresh);
    void failed(int error);
    void forgetTemporary();
    // The end of the file's life: what the destructor does.
    void finish();

    int fd_ = -1;
    std::uint32_t size_ = 0;
    FileIdentity identity_;
    std::string hostName_;
    std::string temp_, target_;
    int tempSlot_ = -1;  // its place in the list of files to remove at a fatal signal
    bool fresh_ = false;  // no file of the target's name existed: it takes
                          // that name even after a failed write, and never
                          // over a file made meanwhile
    bool writeFailed_ = false;
    FileFault fault_ = FileFault::none;
    std::string failure_;
};

// What creating a file gave: the file, or why there is none.
struct FcbCreate {
    std::optional<FcbFile> file;
    FileFault fault = FileFault::none;
    std::string reason;    // the host's reason, for a line on standard error
    std::string hostName;  // the file as the user knows it on the host
};

class FcbServices {
public:
    FcbServices(const Drives& drives, char defaultDrive)
        : drives_(drives), defaultDrive_(defaultDrive) {}

    FcbParse parseName(std::string_view text) const { return parseFcbName(text, drives_); }
    // Opens an existing file for reading; nothing when it is not found or
    // cannot be read, with the host's reason in `reason` when given.
    std::optional<FcbFile> open(const FcbName& name, std::string* reason = nullptr) const;
    // Whether a file of that name exists.
    bool search(const FcbName& name) const;

    // Whether a file of that name may be made, `keep` (the file being read)
    // never being replaced: the fault that stops it, found before anything
    // is made (sameFile, readOnly, notAFile, or writeProtected for a file or
    // a folder that takes no change), or none.
    FcbCreate checkCreate(const FcbName& name, std::optional<FileIdentity> keep = {}) const;
    // Creates the file, emptying an existing one, after the same checks. The
    // file is written beside under a hidden name and takes its own name
    // when closed. An existing file is replaced, with its permission bits,
    // only when the new one is whole, so a diskette that fills up never
    // costs the user the old file; a new file appears with what was
    // written. A program ended before the close leaves no file of that name
    // at all. Nothing outside the drive's folder is ever made or changed.
    FcbCreate create(const FcbName& name, std::optional<FileIdentity> keep = {}) const;

    // The DOS form of a name, "NAME.EXT" ("NAME" without an extension), or
    // its host name; empty when the name cannot name a file.
    static std::string dosName(const FcbName& name);
    // A file name of the drive as the user knows it on the host: the name
    // alone when the drive is the current folder, otherwise with its path.
    std::string shownName(int drive, std::string_view name) const;

private:
    // The letter of the drive, or 0 when the number names none.
    char driveLetter(int drive) const;
    // Where a new or replaced file of that name goes, or the fault.
    struct Target {
        std::string path;         // the regular file to replace, or the name to make
        bool exists = false;
        FcbCreate refusal;        // its fault set when the name may not be made
    };
    Target target(const FcbName& name, std::optional<FileIdentity> keep) const;

    const Drives& drives_;
    char defaultDrive_;
};

}  // namespace platform
