// Reading a program's lines from a block buffer.
#include "symtally/engine/program_reader.h"

#include <algorithm>
#include <cstring>

#include "devices/text_file.h"
#include "symtally/engine/tokenized_program.h"

namespace symtally {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char endOfFileMark = 26;
// BASIC holds at most 64 KB of program; a file in the binary form is read
// up to this size, and a program that goes on beyond it is listed as if the
// file ended there.
constexpr std::size_t maxTokenizedFile = 1024 * 1024;
}  // namespace

ProgramReader::ProgramReader(platform::ByteFileReader& file)
    : file_(file), buffer_(std::make_unique<char[]>(blockSize)), data_(buffer_.get()) {}

void ProgramReader::endAtMark() {
    // The text ends at the first byte 26: nothing after it is ever read.
    if (const void* mark = std::memchr(data_, endOfFileMark, size_)) {
        size_ = static_cast<std::size_t>(static_cast<const char*>(mark) - data_);
        ended_ = true;
    }
}

bool ProgramReader::fill() {
    if (ended_) return false;
    int error = platform::fileError::none;
    size_ = file_.read(buffer_.get(), blockSize, error);
    data_ = buffer_.get();
    at_ = 0;
    if (error != platform::fileError::none) readFailed_ = true;
    if (!started_) {
        started_ = true;
        if (size_ > 0 && isTokenizedProgram(static_cast<unsigned char>(buffer_[0]))) readTokenized();
    }
    endAtMark();
    if (size_ == 0) {
        ended_ = true;
        return false;
    }
    return true;
}

void ProgramReader::readTokenized() {
    std::string bytes(buffer_.get(), size_);
    while (!readFailed_ && bytes.size() < maxTokenizedFile) {
        int error = platform::fileError::none;
        const std::size_t n = file_.read(buffer_.get(), std::min(blockSize, maxTokenizedFile - bytes.size()), error);
        if (error != platform::fileError::none) readFailed_ = true;
        if (n == 0) break;
        bytes.append(buffer_.get(), n);
    }
    std::string program = bytes;
    if (static_cast<unsigned char>(program[0]) == protectedProgramMark) decipherProtectedProgram(program);
    TokenizedListing listing = listTokenizedProgram(program);
    if (listing.lines == 0 && !listing.ended) {
        // No program in the binary form after all: the bytes read so far are
        // text, and the rest of the file follows them as usual.
        listed_ = std::move(bytes);
    } else {
        listed_ = std::move(listing.text);
        ended_ = true;
    }
    data_ = listed_.data();
    size_ = listed_.size();
}

namespace {
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || isLower(c); }
bool isWordCharacter(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '.'; }
char capital(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

void foldAsBasicLoads(std::string& line) {
    // Only small letters change: a line without any is left as it is.
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    unsigned char small = 0;
    for (std::size_t k = 0; k < line.size(); ++k) small |= static_cast<unsigned char>(bytes[k] - 'a') < 26 ? 1 : 0;
    if (!small) return;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == '"') {  // a string literal, to its closing quote or the line's end
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return;
            i = close + 1;
        } else if (c == '\'') {  // a remark
            return;
        } else if (isLetter(c)) {
            // A word: REM makes the rest of the line a remark (only the
            // keyword is folded); DATA keeps its items up to the next colon
            // outside a string literal; anything else is folded whole.
            if (i + 3 <= n && capital(line[i]) == 'R' && capital(line[i + 1]) == 'E' && capital(line[i + 2]) == 'M') {
                line.replace(i, 3, "REM");
                return;
            }
            std::size_t end = i;
            while (end < n && isWordCharacter(line[end])) {
                line[end] = capital(line[end]);
                ++end;
            }
            if (end - i == 4 && line.compare(i, 4, "DATA") == 0) {
                bool quoted = false;
                for (; end < n && (quoted || line[end] != ':'); ++end)
                    if (line[end] == '"') quoted = !quoted;
            }
            i = end;
        } else {
            ++i;
        }
    }
}

bool ProgramReader::atEnd() { return peek() < 0; }

int ProgramReader::readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    if (atEnd()) return readFailed_ ? platform::fileError::ioError : platform::fileError::pastEnd;
    // Whole runs of the buffer at a time, up to a line end or the length.
    while (line.size() < maxLength && peek() >= 0) {
        const char* from = data_ + at_;
        std::size_t run = std::min(size_ - at_, maxLength - line.size());
        // The run ends at the first CR or LF in it.
        std::size_t n = run;
        if (const void* lf = std::memchr(from, '\n', n)) n = static_cast<std::size_t>(static_cast<const char*>(lf) - from);
        if (const void* cr = std::memchr(from, '\r', n)) n = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
        line.append(from, n);
        at_ += n;
        if (n < run) break;  // a line end
    }
    foldAsBasicLoads(line);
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
