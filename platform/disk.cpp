#include "platform/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

int driveIndex(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    int index = letter - 'A';
    return (index >= 0 && index < Diskettes::driveCount) ? index : -1;
}

bool rangeFits(int first, int count, std::size_t bufferBytes) {
    if (first < 0 || count <= 0 || first > Diskettes::sectorCount) return false;
    if (count > Diskettes::sectorCount - first) return false;
    return bufferBytes >= static_cast<std::size_t>(count) * Diskettes::sectorBytes;
}

// The image is usable only as a regular file of exactly the diskette's size.
bool isDisketteImage(int fd, bool forWriting) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_size != Diskettes::imageBytes) return false;
    // A file that nobody may write stays unwritten even for a user whom the
    // host would let through (the superuser): it is a write-protected diskette.
    if (forWriting && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return true;
}

class OpenImage {
public:
    OpenImage(const std::string& path, int flags) {
        if (!path.empty()) {
            do {
                // Non-blocking, so that a named pipe or a device given as an
                // image is refused at once instead of waiting for a writer.
                fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            } while (fd_ < 0 && errno == EINTR);
        }
    }
    ~OpenImage() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenImage(const OpenImage&) = delete;
    OpenImage& operator=(const OpenImage&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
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

bool Diskettes::readSectors(int drive, int first, int count, std::span<std::uint8_t> into) const {
    if (!rangeFits(first, count, into.size())) return false;
    OpenImage image(this->image(drive), O_RDONLY);
    if (image.fd() < 0 || !isDisketteImage(image.fd(), false)) return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * sectorBytes;
    const off_t offset = static_cast<off_t>(first) * sectorBytes;
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pread(image.fd(), into.data() + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Diskettes::writeSectors(int drive, int first, int count, std::span<const std::uint8_t> from) const {
    if (!rangeFits(first, count, from.size())) return false;
    OpenImage image(this->image(drive), O_WRONLY);
    if (image.fd() < 0 || !isDisketteImage(image.fd(), true)) return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * sectorBytes;
    const off_t offset = static_cast<off_t>(first) * sectorBytes;
    // A short write is not a failure: the rest is written on.
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pwrite(image.fd(), from.data() + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(image.fd()) == 0;
}

}  // namespace platform
