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

// The undo backup keeps whole sectors of the diskette.
static_assert(undo::sectorBytes == Diskettes::sectorBytes);

namespace {

bool rangeFits(int first, int count, std::size_t bufferBytes) {
    if (first < 0 || count <= 0 || first > Diskettes::sectorCount) return false;
    if (count > Diskettes::sectorCount - first) return false;
    return bufferBytes >= static_cast<std::size_t>(count) * Diskettes::sectorBytes;
}

off_t offsetOf(int sector) { return static_cast<off_t>(sector) * Diskettes::sectorBytes; }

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
        if (::flock(fd, kind | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno == ENOLCK || errno == EINVAL;  // no locks here
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string lockedOut(const std::string& path, std::chrono::milliseconds wait) {
    return path + ": in use by another program (its lock held for more than " +
           std::to_string(wait.count() / 1000) + " seconds)";
}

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
    for (int i = 0; i < count; ++i) {
        if (!writeSector(fd, from + static_cast<std::size_t>(i) * Diskettes::sectorBytes, first + i)) {
            return path + ": writing sector " + std::to_string(first + i) + " failed after " + std::to_string(i) +
                   " of " + std::to_string(count) + ": " + std::strerror(errno) + "; " + undo::backupPath(path) +
                   " keeps what they held";
        }
    }
    if (::fsync(fd) != 0)
        return path + ": " + std::strerror(errno) + " when syncing the write; " + undo::backupPath(path) +
               " keeps what the sectors held";
    return {};
}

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
    if (drive < 0 || drive >= driveCount) return {};
    return images_[static_cast<std::size_t>(drive)];
}

void Diskettes::setDefaultDrive(char letter) {
    int index = driveIndex(letter);
    if (index >= 0) default_ = index;
}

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
    for (const std::string& known : failures_)
        if (known == reason) return;
    failures_.push_back(reason);
}

bool Diskettes::readSectors(int drive, int first, int count, std::span<std::uint8_t> into) const {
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
    : drives_(other.drives_), path_(std::move(other.path_)), fd_(other.fd_), busy_(other.busy_),
      kept_(std::move(other.kept_)) {
    other.fd_ = -1;
}

Diskettes::Change::~Change() {
    forgetKept();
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

struct Diskettes::Change::Kept {
    std::string backup;
    std::vector<undo::Record> records;  // as saved, the new change last
    std::vector<undo::Record> earlier;  // as they were before it
    int first = 0, count = 0;
    std::string bytes;  // what the write puts there
};

bool Diskettes::Change::writeSectors(int first, int count, std::span<const std::uint8_t> from,
                                     const UndoNote& note) {
    if (fd_ < 0 || note.watchCount <= 0 || note.watchCount > undo::maxWatchedSectors ||
        !rangeFits(note.watchFirst, note.watchCount, SIZE_MAX))
        return false;
    std::string before(static_cast<std::size_t>(note.watchCount) * sectorBytes, '\0');
    if (!readAt(fd_, reinterpret_cast<std::uint8_t*>(before.data()), before.size(), offsetOf(note.watchFirst))) {
        drives_->fail(hostReason(path_));
        return false;
    }
    return keepInBackup(first, count, from, note,
                        std::span(reinterpret_cast<const std::uint8_t*>(before.data()), before.size())) &&
           writeKept();
}

bool Diskettes::Change::keepInBackup(int first, int count, std::span<const std::uint8_t> from, const UndoNote& note,
                                     std::span<const std::uint8_t> before) {
    if (fd_ < 0 || !rangeFits(first, count, from.size())) return false;
    if (note.watchCount > undo::maxWatchedSectors || !rangeFits(note.watchFirst, note.watchCount, SIZE_MAX) ||
        first < note.watchFirst || first + count > note.watchFirst + note.watchCount ||
        before.size() < static_cast<std::size_t>(note.watchCount) * sectorBytes)
        return false;

    // What the watched sectors hold now, and will hold after.
    undo::Record record;
    record.watchFirst = note.watchFirst;
    record.watchCount = note.watchCount;
    record.first = first;
    record.count = count;
    record.when = undo::timeNow();
    record.what = note.what;
    record.before.assign(reinterpret_cast<const char*>(before.data()),
                         static_cast<std::size_t>(note.watchCount) * sectorBytes);
    record.after = record.before;
    const std::size_t bytes = static_cast<std::size_t>(count) * sectorBytes;
    record.after.replace(static_cast<std::size_t>(first - note.watchFirst) * sectorBytes, bytes,
                         reinterpret_cast<const char*>(from.data()), bytes);

    // The backup first, on the disk before any sector of the image changes.
    auto kept = std::make_shared<Kept>();
    kept->backup = undo::backupPath(path_);
    kept->first = first;
    kept->count = count;
    kept->bytes.assign(reinterpret_cast<const char*>(from.data()), bytes);
    std::string error;
    if (!undo::load(kept->backup, kept->earlier, error)) {
        drives_->fail(error);
        return false;
    }
    kept->records = kept->earlier;
    kept->records.push_back(std::move(record));
    if (kept->records.size() > static_cast<std::size_t>(undo::changesKept))
        kept->records.erase(kept->records.begin(), kept->records.end() - undo::changesKept);
    if (!undo::save(kept->backup, kept->records, error)) {
        drives_->fail(error);
        return false;
    }
    kept_ = std::move(kept);
    return true;
}

bool Diskettes::Change::writeKept() {
    if (fd_ < 0 || !kept_) return false;
    const std::shared_ptr<Kept> kept = std::exchange(kept_, nullptr);
    if (std::string why = writeInOrder(fd_, path_, kept->first, kept->count,
                                       reinterpret_cast<const std::uint8_t*>(kept->bytes.data()));
        !why.empty()) {
        drives_->fail(why);
        return false;
    }
    // The write is whole; a backup still marked as being written only widens
    // what an undo accepts, so a failure here is no failure of the write.
    std::string error;
    undo::markLast(kept->backup, kept->records, undo::written, error);
    return true;
}

void Diskettes::Change::forgetKept() {
    if (!kept_) return;
    const std::shared_ptr<Kept> kept = std::exchange(kept_, nullptr);
    // Left behind, the record would be one that puts nothing back; the next
    // undo recognises such a record and drops it all the same.
    std::string error;
    undo::save(kept->backup, kept->earlier, error);
}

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
    // The records still to undo end at `last`; those after it are put back.
    std::size_t last = records.size();
    auto skipPutBack = [&] {
        while (last > 0 && records[last - 1].state == undo::putBack) --last;
    };
    skipPutBack();
    for (;;) {
        if (last == 0) {
            outcome.kind = UndoOutcome::nothingKept;
            outcome.reason = backup + ": no change is kept";
            std::string error;
            records.clear();
            undo::save(backup, records, error);  // gone, or a record of put-back changes left
            return outcome;
        }
        undo::Record& r = records[last - 1];
        outcome.when = r.when;
        outcome.what = cp437StringToUtf8(r.what);
        outcome.watchFirst = r.watchFirst;
        outcome.watchCount = r.watchCount;
        outcome.left = static_cast<int>(last) - 1;

        std::string now(r.after.size(), '\0');
        if (!readAt(change.fd_, reinterpret_cast<std::uint8_t*>(now.data()), now.size(), offsetOf(r.watchFirst))) {
            outcome.reason = hostReason(change.path_);
            return outcome;
        }
        // A change that never reached the image (cut before its write) or
        // was put back already (an undo cut after its write): the sectors
        // hold what they held before it, so undoing it would change nothing.
        // Its record is dropped, and the step goes on to the change before.
        if (now == r.before && r.before != r.after) {
            outcome.dropped.push_back("the change of " + r.when + " (" + cp437StringToUtf8(r.what) + ")");
            std::string error;
            if (!undo::markRecord(backup, records, last - 1, undo::putBack, error)) {
                outcome.reason = error;
                return outcome;
            }
            --last;
            skipPutBack();
            continue;
        }
        // A whole write left exactly its bytes; one cut short left each byte
        // as it was or as it was to be.
        bool matches = now == r.after;
        if (!matches && r.state != undo::written) {
            matches = true;
            for (std::size_t i = 0; i < now.size() && matches; ++i)
                matches = now[i] == r.before[i] || now[i] == r.after[i];
        }
        if (!matches) {
            outcome.kind = UndoOutcome::changedSince;
            return outcome;
        }

        if (r.state == undo::written && !undo::markRecord(backup, records, last - 1, undo::undoing, outcome.reason))
            return outcome;
        const std::size_t skip = static_cast<std::size_t>(r.first - r.watchFirst) * sectorBytes;
        if (std::string why = writeInOrder(change.fd_, change.path_, r.first, r.count,
                                           reinterpret_cast<const std::uint8_t*>(r.before.data()) + skip);
            !why.empty()) {
            outcome.reason = why;
            return outcome;
        }
        // The sectors are back. The record goes; where the backup cannot be
        // written anew (a full disk), it is marked put back in place, which
        // needs no room; where neither can be done, the undo has not ended
        // well: the next one would find the record again.
        std::string error;
        std::vector<undo::Record> remaining(records.begin(), records.begin() + static_cast<long>(last) - 1);
        if (!undo::save(backup, remaining, error) &&
            !undo::markRecord(backup, records, last - 1, undo::putBack, outcome.reason)) {
            outcome.reason = "the sectors are put back, but " + outcome.reason;
            return outcome;
        }
        outcome.kind = UndoOutcome::undone;
        return outcome;
    }
}

}  // namespace platform
