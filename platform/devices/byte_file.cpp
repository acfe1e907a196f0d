// Raw reading of a whole file, a block at a time.
#include "devices/byte_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "devices/text_file.h"

namespace platform {

ByteFileReader::~ByteFileReader() { close(); }

// Looks the name up on the drive first. A name the drives cannot hold gives badName, and a name
// not found gives notFound with ENOENT kept as the host error.
int ByteFileReader::open(const Drives& drives, char drive, std::string_view name) {
    close();
    hostError_ = 0;
    if (!Drives::validName(name)) return fileError::badName;
    const auto path = drives.existing(drive, name);
    if (!path) {
        hostError_ = ENOENT;
        return fileError::notFound;
    }
    return openPath(*path);
}

int ByteFileReader::openPath(const std::string& path) {
    // Closing first means a reader reused for a second file lets go of the first.
    close();
    hostError_ = 0;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        hostError_ = errno;
        return errno == ENOENT || errno == ENOTDIR ? fileError::notFound : fileError::ioError;
    }
    // Only a regular file is read. A folder is kept as EISDIR and anything else as EINVAL, both
    // reported as ioError.
    if (!S_ISREG(info.st_mode)) {
        hostError_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return fileError::ioError;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        hostError_ = errno;
        return errno == ENOENT ? fileError::notFound : fileError::ioError;
    }
    return fileError::none;
}

void ByteFileReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::size_t ByteFileReader::read(char* buffer, std::size_t size, int& error) {
    error = fileError::none;
    if (!file_ || size == 0) return 0;
    const std::size_t got = std::fread(buffer, 1, size, file_);
    // A short count alone is just the end of the file; only ferror turns it into ioError, and the
    // caller still gets the bytes read before the failure.
    if (got < size && std::ferror(file_)) {
        error = fileError::ioError;
        hostError_ = errno;
    }
    return got;
}

}  // namespace platform
