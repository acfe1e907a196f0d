// A file read as raw bytes, from the start, in blocks: by name on a drive, or
// by a host path given on the command line. No byte has a meaning here (a
// byte 26 is data like any other).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "devices/drives.h"

namespace platform {

class ByteFileReader {
public:
    ByteFileReader() = default;
    ~ByteFileReader();
    ByteFileReader(const ByteFileReader&) = delete;
    ByteFileReader& operator=(const ByteFileReader&) = delete;

    // Opens `name` on `drive`. Returns the fileError codes of text files:
    // none, notFound (no such file, or the drive is not mapped), badName, or
    // ioError for any other failure.
    int open(const Drives& drives, char drive, std::string_view name);
    // Opens the host file `path`: notFound when there is none, ioError when
    // it is no regular file or cannot be read.
    int openPath(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // The host's errno of the last open or read that failed (EISDIR for a
    // folder), 0 when none failed.
    int hostError() const { return hostError_; }
    void close();

    // Reads up to `size` bytes into `buffer`; returns how many were read (0
    // at the end of the file). Sets `error` to fileError::ioError when the
    // host failed to read.
    std::size_t read(char* buffer, std::size_t size, int& error);

private:
    std::FILE* file_ = nullptr;
    int hostError_ = 0;
};

}  // namespace platform
