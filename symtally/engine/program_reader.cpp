// Reading a program's lines from a block buffer.
#include "symtally/engine/program_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/text_file.h"

namespace symtally {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char endOfFileMark = 26;
}  // namespace

ProgramReader::ProgramReader(platform::ByteFileReader& file)
    : file_(file), buffer_(std::make_unique<char[]>(blockSize)) {}

bool ProgramReader::fill() {
    if (ended_) return false;
    int error = platform::fileError::none;
    size_ = file_.read(buffer_.get(), blockSize, error);
    at_ = 0;
    if (error != platform::fileError::none) readFailed_ = true;
    // The text ends at the first byte 26: nothing after it is ever read.
    if (const void* mark = std::memchr(buffer_.get(), endOfFileMark, size_)) {
        size_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
        ended_ = true;
    }
    if (size_ == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

bool ProgramReader::atEnd() { return peek() < 0; }

int ProgramReader::readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    if (atEnd()) return readFailed_ ? platform::fileError::ioError : platform::fileError::pastEnd;
    // Whole runs of the buffer at a time, up to a line end or the length.
    while (line.size() < maxLength && peek() >= 0) {
        const char* from = buffer_.get() + at_;
        std::size_t run = std::min(size_ - at_, maxLength - line.size());
        std::size_t n = 0;
        while (n < run && from[n] != '\r' && from[n] != '\n') ++n;
        line.append(from, n);
        at_ += n;
        if (n < run) break;  // a line end
    }
    // The line end, also when it comes right after the longest line.
    const int c = peek();
    if (c == '\r') {
        ++at_;
        if (peek() == '\n') ++at_;
    } else if (c == '\n') {
        ++at_;
    }
    return readFailed_ ? platform::fileError::ioError : platform::fileError::none;
}

}  // namespace symtally
