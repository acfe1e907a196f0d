// Diskette drives A: to D:, each standing as a 163,840-byte image file of the
// 160K single-sided diskette (logical sector n at byte offset 512 * n), and
// the default drive. Programs transfer whole sectors by drive number (0 for
// A:) and learn only success or failure, as with absolute disk reads and
// writes on the PC; the host's reason for each failure is kept for the end
// of the run.
//
// A drive without an image, an image that is missing, is not a regular file
// or is of another size fails every transfer, as a drive without a diskette
// does (a named pipe or a device is refused without waiting on it). A
// read-only image fails every write.
//
// Other programs at the same image: a read holds a shared lock on the image
// and a change an exclusive one (flock(2), the kind mtools takes on the
// devices it locks), from its first read to the moment its write is on the
// disk. A transfer waits for another program's lock for at most lockWait.
//
// Every write can be undone: before a sector is written, what the sectors
// it belongs with hold now and will hold after the write is kept, with the
// time and what the change was, in the undo backup beside the image, IMAGE.undo
// (see disk_undo.h). A write whose backup cannot be kept writes nothing.
// Sectors are written one by one in order, then the image is synced: a write
// that fails or is cut short leaves each sector as it was or as it was to be,
// and undoLastChange puts back what they held.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devices/drive_letter.h"

namespace platform {

// What a change tells the undo backup: the sectors that must hold exactly
// what the change left there for an undo to be allowed (they include the
// sectors written), and what made the change, in code page 437.
struct UndoNote {
    int watchFirst = 0;
    int watchCount = 0;
    std::string what;
};

// What undoLastChange did.
struct UndoOutcome {
    enum Kind {
        undone,        // the sectors hold again what they held before the change
        nothingKept,   // the undo backup holds no change
        changedSince,  // the sectors no longer hold what the change wrote: not undone
        failed,        // the image or the backup could not be read or written
    } kind = failed;
    std::string when;    // the change concerned: "2026-12-13 04:30:00 +0000"
    std::string what;    // and what made it, as UTF-8
    int watchFirst = 0;  // its watched sectors
    int watchCount = 0;
    int left = 0;        // changes still kept after this undo
    std::string reason;  // for failed (and a backup that could not be updated): the host's reason
};

class Diskettes {
public:
    static constexpr int sectorBytes = 512;
    static constexpr int sectorCount = 320;
    static constexpr long imageBytes = 163840L;
    static constexpr int driveCount = platform::driveCount;

    // Puts the image file `imagePath` in drive `letter` ('A' to 'D', either
    // case); other letters are ignored. The file is not opened here.
    void insert(char letter, std::string imagePath);
    // The image path of a drive (0 for A:); empty when it has none.
    std::string image(int drive) const;

    // The DOS default drive, 0 for A:. A when never set.
    void setDefaultDrive(char letter);
    int defaultDrive() const { return default_; }

    // Why the image in `drive` cannot serve as a diskette at all: it does
    // not exist, may not be read, or is no regular file. Empty when it can,
    // or when the drive holds no image. (An image of the wrong size is
    // opened; its transfers fail as a drive's with an unreadable diskette.)
    std::string cannotOpen(int drive) const;

    // How long a transfer waits for another program's lock on the image
    // before it fails (30 seconds unless set).
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // Reads `count` sectors from logical sector `first` of `drive` into the
    // start of `into`. Fails when the drive, the image, the sector range or
    // the buffer's size does not allow the whole transfer; nothing is read
    // then.
    bool readSectors(int drive, int first, int count, std::span<std::uint8_t> into) const;
    // Writes `count` sectors from the start of `from` to logical sector
    // `first` of `drive`, as one change whose undo watches just those
    // sectors. Fails, writing nothing, on the same grounds as a read, when
    // the image may not be written, or when the undo backup cannot be kept.
    bool writeSectors(int drive, int first, int count, std::span<const std::uint8_t> from) const;

    // One change of a drive's diskette: the image is opened for writing and
    // locked for the change's whole life, so that what it reads is still
    // there when it writes.
    class Change {
    public:
        Change(Change&& other) noexcept;
        Change& operator=(Change&&) = delete;
        Change(const Change&) = delete;
        ~Change();
        // False when the image could not be opened for writing and locked.
        explicit operator bool() const { return fd_ >= 0; }
        // The lock was not given within the wait: another program is at
        // the image.
        bool busy() const { return busy_; }
        bool readSectors(int first, int count, std::span<std::uint8_t> into);
        // Writes `count` sectors from `from` to sector `first`, after the
        // undo backup has kept what `note`'s watched sectors (which must hold
        // the written ones) hold now and will hold after.
        bool writeSectors(int first, int count, std::span<const std::uint8_t> from, const UndoNote& note);

    private:
        friend class Diskettes;
        Change(const Diskettes& drives, std::string path);
        const Diskettes* drives_;
        std::string path_;
        int fd_ = -1;
        bool busy_ = false;
    };
    Change change(int drive) const;

    // Puts back the last change kept in the undo backup of `drive`'s image:
    // only when the watched sectors still hold exactly what it wrote (or,
    // for a change whose write was cut short, each byte what it held before
    // or what was to be written). Repeated, it goes back change by change.
    UndoOutcome undoLastChange(int drive) const;

    // The host's reasons for the transfers that failed ("PATH: reason"),
    // oldest first, each once.
    const std::vector<std::string>& failures() const { return failures_; }
    // The same, handed over and forgotten.
    std::vector<std::string> takeFailures() { return std::exchange(failures_, {}); }

private:
    friend class Change;
    void fail(const std::string& reason) const;
    std::array<std::string, driveCount> images_;
    int default_ = 0;
    std::chrono::milliseconds lockWait_{30000};
    mutable std::vector<std::string> failures_;
};

}  // namespace platform
