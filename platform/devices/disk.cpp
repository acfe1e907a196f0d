/*
 * Maps drive letters to 160K diskette image files and reads and writes whole sectors in them. A
 * read opens the image afresh, checks that it is a regular file of exactly imageBytes, takes a
 * shared lock and reads. A write goes through a Change, which keeps the image open under an
 * exclusive lock for its lifetime. Before any sector changes, the watched sectors' old and new
 * bytes are saved to the undo backup beside the image, and undoLastChange writes the old bytes
 * back only when the image still holds what was written. Failures leave their reasons, naming the
 * path, in failures_.
 */
#include "devices/disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "pc/cp437.h"
#include "devices/disk_undo.h"

namespace platform {

namespace {

// True when sectors first to first+count-1 all lie on the diskette and the buffer holds count
// whole sectors. The second test subtracts from sectorCount, so a large count cannot overflow.
// With first = sectorCount - 2, count 2 fits and count 3 does not; a zero or negative count never
// fits.
bool rangeFits(int first, int count, std::size_t bufferBytes) {
    if (first < 0 || count <= 0 || first > Diskettes::sectorCount) return false;
    if (count > Diskettes::sectorCount - first) return false;
    return bufferBytes >= static_cast<std::size_t>(count) * Diskettes::sectorBytes;
}

off_t offsetOf(int sector) { return static_cast<off_t>(sector) * Diskettes::sectorBytes; }

// Reads errno at the moment of the call, so it must come right after the failing host call.
std::string hostReason(const std::string& path) { return path + ": " + std::strerror(errno); }

// The image is usable only as a regular file of exactly the diskette's size;
// the reason when it is not.
std::string unusableImage(int fd, const std::string& path, bool forWriting) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return hostReason(path);
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file, so no diskette image";
    if (st.st_size != Diskettes::imageBytes)
        return path + ": " + std::to_string(st.st_size) + " bytes, but a 160K diskette image holds " +
               std::to_string(Diskettes::imageBytes);
    // A file that nobody may write stays unwritten even for a user whom the
    // host would let through (the superuser): it is a write-protected diskette.
    if (forWriting && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return path + ": write-protected (no one may write the file)";
    return {};
}

// Retries only when a signal cut the open short; any other failure returns -1 with errno left for
// hostReason.
int openImage(const std::string& path, int flags) {
    int fd;
    do {
        // Non-blocking, so that a named pipe or a device given as an image
        // is refused at once instead of waiting for a writer.
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Takes the lock, waiting at most `wait` for another program to let go.
bool lockImage(int fd, int kind, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Never blocks in flock; the loop itself polls every 20 ms until the deadline.
        if (::flock(fd, kind | LOCK_NB) == 0) return true;
        // A file system that cannot lock (ENOLCK, EINVAL) is let through unlocked; any other error
        // refuses.
        if (errno != EWOULDBLOCK && errno != EINTR) return errno == ENOLCK || errno == EINVAL;  // no locks here
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string lockedOut(const std::string& path, std::chrono::milliseconds wait) {
    // The wait is shown in whole seconds, rounded down: 2500 ms reads as 2.
    return path + ": in use by another program (its lock held for more than " +
           std::to_string(wait.count() / 1000) + " seconds)";
}

// Loops until all bytes are in, resuming after short reads at the advanced offset. End of file
// before then counts as an EIO failure, so hostReason has a reason to give.
bool readAt(int fd, std::uint8_t* into, std::size_t bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pread(fd, into + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes one sector; a short write is not a failure, the rest is written on.
bool writeSector(int fd, const std::uint8_t* from, int sector) {
    std::size_t done = 0;
    const std::size_t bytes = Diskettes::sectorBytes;
    while (done < bytes) {
        ssize_t n = ::pwrite(fd, from + done, bytes - done, offsetOf(sector) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `count` sectors from `first` in order and syncs the image; the
// reason when that failed, naming how far it got.
std::string writeInOrder(int fd, const std::string& path, int first, int count, const std::uint8_t* from) {
    // Writes the lowest sector first, each whole before the next, so the failure message can say
    // how many were done.
    for (int i = 0; i < count; ++i) {
        if (!writeSector(fd, from + static_cast<std::size_t>(i) * Diskettes::sectorBytes, first + i)) {
            return path + ": writing sector " + std::to_string(first + i) + " failed after " + std::to_string(i) +
                   " of " + std::to_string(count) + ": " + std::strerror(errno) + "; " + undo::backupPath(path) +
                   " keeps what they held";
        }
    }
    // Success is reported only once the sectors are synced to the host's disk.
    if (::fsync(fd) != 0)
        return path + ": " + std::strerror(errno) + " when syncing the write; " + undo::backupPath(path) +
               " keeps what the sectors held";
    return {};
}

// Closes the descriptor at the end of its scope, so each early return in cannotOpen and
// readSectors lets go of it and of any lock on it. Copying is barred, so no descriptor is closed
// twice.
class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() {
        if (fd_ >= 0) ::close(fd_);
    }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

}  // namespace

void Diskettes::insert(char letter, std::string imagePath) {
    int index = driveIndex(letter);
    if (index >= 0) images_[static_cast<std::size_t>(index)] = std::move(imagePath);
}

std::string Diskettes::image(int drive) const {
    // An out-of-range drive reads as an empty path, which callers take as no diskette.
    if (drive < 0 || drive >= driveCount) return {};
    return images_[static_cast<std::size_t>(drive)];
}

void Diskettes::setDefaultDrive(char letter) {
    int index = driveIndex(letter);
    if (index >= 0) default_ = index;
}

// Empty when the drive holds no image or when the image opens as a regular file; unlike a read,
// the size is not checked here.
std::string Diskettes::cannotOpen(int drive) const {
    const std::string path = image(drive);
    if (path.empty()) return {};
    const int fd = openImage(path, O_RDONLY);
    if (fd < 0) return hostReason(path);
    Closer closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) return hostReason(path);
    if (S_ISDIR(st.st_mode)) return path + ": a folder, not a diskette image";
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file, so no diskette image";
    return {};
}

void Diskettes::fail(const std::string& reason) const {
    // Each reason is kept once, in the order first met; the list is changed even from const
    // methods.
    for (const std::string& known : failures_)
        if (known == reason) return;
    failures_.push_back(reason);
}

bool Diskettes::readSectors(int drive, int first, int count, std::span<std::uint8_t> into) const {
    // A range that does not fit fails without any recorded reason.
    if (!rangeFits(first, count, into.size())) return false;
    const std::string path = image(drive);
    if (path.empty()) {
        fail(std::string("drive ") + static_cast<char>('A' + (drive >= 0 && drive < driveCount ? drive : 0)) +
             ": holds no diskette image");
        return false;
    }
    const int fd = openImage(path, O_RDONLY);
    if (fd < 0) {
        fail(hostReason(path));
        return false;
    }
    Closer closer(fd);
    if (std::string why = unusableImage(fd, path, false); !why.empty()) {
        fail(why);
        return false;
    }
    // A shared lock lets readers in together but waits for a Change, which holds the exclusive
    // one.
    if (!lockImage(fd, LOCK_SH, lockWait_)) {
        fail(lockedOut(path, lockWait_));
        return false;
    }
    if (!readAt(fd, into.data(), static_cast<std::size_t>(count) * sectorBytes, offsetOf(first))) {
        fail(hostReason(path));
        return false;
    }
    return true;
}

bool Diskettes::writeSectors(int drive, int first, int count, std::span<const std::uint8_t> from) const {
    // The watched range is the written range itself, with no description, so the undo record keeps
    // just these sectors.
    if (!rangeFits(first, count, from.size())) return false;
    Change c = change(drive);
    return c && c.writeSectors(first, count, from, UndoNote{first, count, {}});
}

Diskettes::Change Diskettes::change(int drive) const {
    const std::string path = image(drive);
    if (path.empty())
        fail(std::string("drive ") + static_cast<char>('A' + (drive >= 0 && drive < driveCount ? drive : 0)) +
             ": holds no diskette image");
    return Change(*this, path);
}

// fd_ is set only when the open, the size and kind check, and the exclusive lock all succeed; a
// lock that stays taken also sets busy_. The image stays locked until the Change is destroyed.
Diskettes::Change::Change(const Diskettes& drives, std::string path) : drives_(&drives), path_(std::move(path)) {
    if (path_.empty()) return;
    int fd = openImage(path_, O_RDWR);
    if (fd < 0) {
        drives_->fail(hostReason(path_));
        return;
    }
    if (std::string why = unusableImage(fd, path_, true); !why.empty()) {
        drives_->fail(why);
        ::close(fd);
        return;
    }
    if (!lockImage(fd, LOCK_EX, drives_->lockWait_)) {
        drives_->fail(lockedOut(path_, drives_->lockWait_));
        busy_ = true;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

Diskettes::Change::Change(Change&& other) noexcept
    : drives_(other.drives_), path_(std::move(other.path_)), fd_(other.fd_), busy_(other.busy_) {
    // The moved-from Change no longer owns the descriptor, so only one destructor closes it.
    other.fd_ = -1;
}

Diskettes::Change::~Change() {
    // Closing lets go of the lock.
    if (fd_ >= 0) ::close(fd_);
}

bool Diskettes::Change::readSectors(int first, int count, std::span<std::uint8_t> into) {
    if (fd_ < 0 || !rangeFits(first, count, into.size())) return false;
    if (!readAt(fd_, into.data(), static_cast<std::size_t>(count) * sectorBytes, offsetOf(first))) {
        drives_->fail(hostReason(path_));
        return false;
    }
    return true;
}

bool Diskettes::Change::writeSectors(int first, int count, std::span<const std::uint8_t> from,
                                     const UndoNote& note) {
    if (fd_ < 0 || !rangeFits(first, count, from.size())) return false;
    // The watched sectors must lie on the diskette, number at most maxWatchedSectors and enclose
    // the written ones. Watching first 10 count 4 (sectors 10 to 13), a write of first 11 count 2
    // passes; first 12 count 3 does not, as 15 > 14.
    if (note.watchCount > undo::maxWatchedSectors || !rangeFits(note.watchFirst, note.watchCount, SIZE_MAX) ||
        first < note.watchFirst || first + count > note.watchFirst + note.watchCount)
        return false;

    // What the watched sectors hold now, and will hold after.
    undo::Record record;
    record.watchFirst = note.watchFirst;
    record.watchCount = note.watchCount;
    record.first = first;
    record.count = count;
    record.when = undo::timeNow();
    record.what = note.what;
    record.before.resize(static_cast<std::size_t>(note.watchCount) * sectorBytes);
    // Read under the exclusive lock, so no other program changes these sectors between this read
    // and the write.
    if (!readAt(fd_, reinterpret_cast<std::uint8_t*>(record.before.data()), record.before.size(),
                offsetOf(note.watchFirst))) {
        drives_->fail(hostReason(path_));
        return false;
    }
    record.after = record.before;
    const std::size_t bytes = static_cast<std::size_t>(count) * sectorBytes;
    // The written sectors land at their place within the watched ones: watching from 10 and
    // writing at 11 replaces bytes from one sector in.
    record.after.replace(static_cast<std::size_t>(first - note.watchFirst) * sectorBytes, bytes,
                         reinterpret_cast<const char*>(from.data()), bytes);

    // The backup first, on the disk before any sector of the image changes.
    const std::string backup = undo::backupPath(path_);
    std::vector<undo::Record> records;
    std::string error;
    if (!undo::load(backup, records, error)) {
        drives_->fail(error);
        return false;
    }
    records.push_back(std::move(record));
    // Only the newest changesKept records stay; the oldest go first.
    if (records.size() > static_cast<std::size_t>(undo::changesKept))
        records.erase(records.begin(), records.end() - undo::changesKept);
    // Saved before the image is touched, so a write cut short still has its record for undo.
    if (!undo::save(backup, records, error)) {
        drives_->fail(error);
        return false;
    }

    if (std::string why = writeInOrder(fd_, path_, first, count, from.data()); !why.empty()) {
        drives_->fail(why);
        return false;
    }
    // The write is whole; a backup still marked as being written only widens
    // what an undo accepts, so a failure here is no failure of the write.
    undo::markLast(backup, records, undo::written, error);
    return true;
}

// Holds the image's exclusive lock throughout and fills the outcome from the last record before
// checking it, so a refusal can still describe that change.
UndoOutcome Diskettes::undoLastChange(int drive) const {
    UndoOutcome outcome;
    Change change = this->change(drive);
    if (!change) {
        outcome.reason = failures_.empty() ? "the image cannot be opened" : failures_.back();
        return outcome;
    }
    const std::string backup = undo::backupPath(change.path_);
    std::vector<undo::Record> records;
    if (!undo::load(backup, records, outcome.reason)) return outcome;
    if (records.empty()) {
        outcome.kind = UndoOutcome::nothingKept;
        outcome.reason = backup + ": no change is kept";
        return outcome;
    }
    undo::Record& last = records.back();
    outcome.when = last.when;
    outcome.what = cp437StringToUtf8(last.what);
    outcome.watchFirst = last.watchFirst;
    outcome.watchCount = last.watchCount;
    outcome.left = static_cast<int>(records.size()) - 1;

    std::string now(last.after.size(), '\0');
    if (!readAt(change.fd_, reinterpret_cast<std::uint8_t*>(now.data()), now.size(), offsetOf(last.watchFirst))) {
        outcome.reason = hostReason(change.path_);
        return outcome;
    }
    // A whole write left exactly its bytes; one cut short left each byte as
    // it was or as it was to be.
    bool matches = now == last.after;
    // Only a record not marked written may show a mix: each byte must equal its old or its new
    // value, and any third value counts as changed since.
    if (!matches && last.state != undo::written) {
        matches = true;
        for (std::size_t i = 0; i < now.size() && matches; ++i)
            matches = now[i] == last.before[i] || now[i] == last.after[i];
    }
    if (!matches) {
        outcome.kind = UndoOutcome::changedSince;
        return outcome;
    }

    // A written record is marked undoing before any sector goes back, so an undo cut short is
    // later accepted with its mixed bytes.
    if (last.state == undo::written && !undo::markLast(backup, records, undo::undoing, outcome.reason))
        return outcome;
    // Only the written sectors are restored, taken from their place within the watched
    // before-bytes.
    const std::size_t skip = static_cast<std::size_t>(last.first - last.watchFirst) * sectorBytes;
    if (std::string why = writeInOrder(change.fd_, change.path_, last.first, last.count,
                                       reinterpret_cast<const std::uint8_t*>(last.before.data()) + skip);
        !why.empty()) {
        outcome.reason = why;
        return outcome;
    }
    outcome.kind = UndoOutcome::undone;
    // The record goes only after the sectors are back; a failed save still reports undone, with
    // the reason set.
    records.pop_back();
    std::string error;
    if (!undo::save(backup, records, error)) outcome.reason = error;
    return outcome;
}

}  // namespace platform
