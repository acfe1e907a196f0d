/*
 * Keeps a diskette image's undo backup as a header line followed by records. Each record is a
 * "change" line (state, watched range, written range, time, description) followed by the watched
 * sectors' bytes before and after. load reads and checks the whole file, and save rewrites it
 * through a synced file renamed into place. markLast overwrites only the state character of the
 * last record, in place.
 */
#include "devices/disk_undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "devices/disk.h"

namespace platform::undo {

namespace {

// Every backup starts with this line; load refuses a file without it.
constexpr std::string_view header = "diskette undo backup 1\n";
constexpr std::string_view recordStart = "change ";
constexpr int sectorBytes = Diskettes::sectorBytes;
// The whole backup at most: the header and changesKept records of at most
// maxWatchedSectors sectors twice, with their lines.
constexpr std::size_t maxBackupBytes =
    header.size() + changesKept * (2 * maxWatchedSectors * sectorBytes + 1024);

std::string hostError(const std::string& path, const std::string& what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

// Newlines in the description become blanks, so it stays on the one line parseRecord reads. The
// raw before and after bytes follow, their length set by watchCount.
std::string serialize(const Record& r) {
    char line[128];
    // The state is the first character after recordStart, the one byte markLast rewrites.
    std::snprintf(line, sizeof line, "change %c %d %d %d %d %s ", r.state, r.watchFirst, r.watchCount, r.first,
                  r.count, r.when.c_str());
    std::string what = r.what;
    for (char& c : what)
        if (c == '\n' || c == '\r') c = ' ';
    return line + what + "\n" + r.before + r.after;
}

// A write that takes no byte counts as a failure rather than looping.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "img/a" gives "img", "/a" gives "/" and "a" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing the folder makes a rename or removal in it reach the disk.
bool syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Reads one record from `text` at `at`; false when it is not one.
bool parseRecord(const std::string& text, std::size_t& at, Record& r) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos || text.compare(at, recordStart.size(), recordStart) != 0) return false;
    const std::string line = text.substr(at, end - at);
    char state = 0;
    char date[16] = {}, clock[16] = {}, zone[16] = {};
    int consumed = 0;
    // Each time word is read as at most 15 characters, and %n marks where the description starts;
    // %n is not counted among the 8.
    if (std::sscanf(line.c_str(), "change %c %d %d %d %d %15s %15s %15s %n", &state, &r.watchFirst, &r.watchCount,
                    &r.first, &r.count, date, clock, zone, &consumed) != 8)
        return false;
    if (state != writing && state != written && state != undoing) return false;
    // The same range rules as a write: the written sectors inside at most maxWatchedSectors
    // watched ones.
    if (r.watchCount < 1 || r.watchCount > maxWatchedSectors || r.watchFirst < 0 || r.count < 1 ||
        r.first < r.watchFirst || r.first + r.count > r.watchFirst + r.watchCount)
        return false;
    r.state = state;
    r.when = std::string(date) + " " + clock + " " + zone;
    r.what = line.substr(static_cast<std::size_t>(consumed));
    const std::size_t bytes = static_cast<std::size_t>(r.watchCount) * sectorBytes;
    // end lies inside the text, so this subtraction cannot wrap; fewer than two blocks of sector
    // bytes left is no record.
    if (text.size() - (end + 1) < 2 * bytes) return false;
    r.before = text.substr(end + 1, bytes);
    r.after = text.substr(end + 1 + bytes, bytes);
    at = end + 1 + 2 * bytes;
    return true;
}

}  // namespace

std::string backupPath(const std::string& imagePath) { return imagePath + ".undo"; }

// Three blank-separated words, as parseRecord reads them back; if the local time cannot be had,
// the fixed text stands.
std::string timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[40] = "1980-01-01 00:00:00 +0000";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

bool load(const std::string& path, std::vector<Record>& records, std::string& error) {
    records.clear();
    // A symbolic link is not followed, and a missing backup is no error but an empty list.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        error = hostError(path, "cannot read the undo backup");
        return false;
    }
    struct stat st {};
    std::string text;
    // The size is checked against maxBackupBytes before anything is read into memory.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maxBackupBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (ok && text.compare(0, header.size(), header) == 0) {
        std::size_t at = header.size();
        while (ok && at < text.size()) {
            Record r;
            ok = parseRecord(text, at, r);
            if (ok) records.push_back(std::move(r));
        }
        // More records than changesKept also marks the file as no backup.
        if (ok && records.size() <= static_cast<std::size_t>(changesKept)) return true;
    }
    records.clear();
    error = path + ": not an undo backup of a diskette image (move it away to go on)";
    return false;
}

bool save(const std::string& path, const std::vector<Record>& records, std::string& error) {
    // No records means no backup: the file is removed, and a failed folder sync is ignored.
    if (records.empty()) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = hostError(path, "cannot remove the emptied undo backup");
            return false;
        }
        syncFolder(path);
        return true;
    }
    std::string text(header);
    for (const Record& r : records) text += serialize(r);
    // The text goes to a .new file that is synced and then renamed over the backup, so a reader
    // finds the old or the new file whole.
    const std::string fresh = path + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = hostError(fresh, "cannot keep the undo backup");
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        errno = written ? errno : err;
        error = hostError(fresh, "cannot keep the undo backup");
        ::unlink(fresh.c_str());
        return false;
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        error = hostError(path, "cannot keep the undo backup");
        ::unlink(fresh.c_str());
        return false;
    }
    if (!syncFolder(path)) {
        error = hostError(path, "cannot keep the undo backup");
        return false;
    }
    return true;
}

// Finds the last record's state byte by serializing the earlier records again, so the file must be
// what save wrote from these records. With the 23-byte header and "change ", the first record's
// state is at byte 30.
bool markLast(const std::string& path, std::vector<Record>& records, char state, std::string& error) {
    if (records.empty()) return false;
    std::size_t at = header.size();
    for (std::size_t i = 0; i + 1 < records.size(); ++i) at += serialize(records[i]).size();
    at += recordStart.size();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    bool ok = fd >= 0;
    if (ok) {
        ssize_t n;
        do n = ::pwrite(fd, &state, 1, static_cast<off_t>(at));
        while (n < 0 && errno == EINTR);
        ok = n == 1 && ::fsync(fd) == 0;
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    if (!ok) {
        error = hostError(path, "cannot update the undo backup");
        return false;
    }
    // The list changes only once the byte is written and synced.
    records.back().state = state;
    return true;
}

}  // namespace platform::undo
