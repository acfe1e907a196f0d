/*
 * Writes a byte span to a new host file. The bytes first go to a hidden temporary file in the
 * target's folder and are synced to the disk. Only then does the temporary file take the target's
 * name, by a rename or link that never replaces anything. Each failure removes the temporary file
 * and returns the host's reason as one line.
 */
#include "devices/new_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string reason(const std::string& path, int err) { return path + ": " + std::strerror(err); }

// Keeps writing until the whole span is written: a 10-byte write that takes only 4 leaves 6 for
// the next pass. An interrupted write is retried, and a write that takes nothing sets EIO so that
// errno gives the caller a reason.
bool writeAll(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives the finished temporary file its name, unless that name is taken.
bool putInPlace(const std::string& temp, const std::string& path) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link is made only
    // where no name is.
    if (::link(temp.c_str(), path.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

std::string writeNewFile(const std::string& path, std::span<const unsigned char> bytes) {
    if (path == "-") {
        if (!writeAll(STDOUT_FILENO, bytes)) return reason("standard output", errno);
        return {};
    }
    struct stat there {};
    // lstat counts a link of that name as taken, even a link that points nowhere.
    if (::lstat(path.c_str(), &there) == 0) return reason(path, EEXIST);

    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return reason(path, errno);
    const std::string temp = name.data();

    // The mask can be read only by setting it, so it is set and then restored. This gives the file
    // the usual create mode where mkostemp gave it 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int err = 0;
    // The data is synced before the file gets its name, so the name never appears on data that is
    // not yet on the disk.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && !putInPlace(temp, path)) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return reason(path, err);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace platform
