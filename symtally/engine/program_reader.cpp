// Reading a program's lines from a block buffer.
#include "symtally/engine/program_reader.h"

#include <algorithm>
#include <cstring>

#include "devices/text_file.h"
#include "basic/tokenized_program.h"

namespace symtally {

namespace {
constexpr std::size_t blockSize = 64 * 1024;
constexpr char endOfFileMark = 26;
// A UTF-8 byte-order mark that an editor may put before the text.
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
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
        if (size_ > 0 && basic::isTokenizedProgram(static_cast<unsigned char>(buffer_[0]))) {
            readTokenized();
        } else if (size_ >= 3 && std::memcmp(buffer_.get(), byteOrderMark, 3) == 0) {
            at_ = 3;  // not part of the program
        }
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
    // The whole file, however long: BASIC holds at most 64 KB of program,
    // but a longer file is listed whole all the same, never cut.
    while (!readFailed_) {
        int error = platform::fileError::none;
        const std::size_t n = file_.read(buffer_.get(), blockSize, error);
        if (error != platform::fileError::none) readFailed_ = true;
        if (n == 0) break;
        bytes.append(buffer_.get(), n);
    }
    std::string program = bytes;
    if (static_cast<unsigned char>(program[0]) == basic::protectedProgramMark) basic::decipherProtectedProgram(program);
    basic::TokenizedListing listing = basic::listTokenizedProgram(program);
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

// Whether `line` holds `word` (in capitals) at `at`, in either case.
bool holdsWord(const std::string& line, std::size_t at, std::string_view word) {
    if (line.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (capital(line[at + k]) != word[k]) return false;
    return true;
}

// GO TO and GO SUB written wide, from the "GO" at `at`: the length of the
// text that BASIC stores as GOTO or GOSUB, or 0. GO SUB takes one blank;
// GO TO takes one blank when no letter, digit or point follows TO, and
// any number of blanks from two on.
std::size_t wideJumpLength(const std::string& line, std::size_t at, bool& toSub) {
    const std::size_t n = line.size();
    toSub = holdsWord(line, at + 2, " SUB");
    if (toSub) return 6;
    if (holdsWord(line, at + 2, " TO") && (at + 5 == n || !isWordCharacter(line[at + 5]))) return 5;
    if (holdsWord(line, at + 2, "  ")) {
        std::size_t k = at + 4;
        while (k < n && line[k] == ' ') ++k;
        if (holdsWord(line, k, "TO")) return k + 2 - at;
    }
    return 0;
}
}  // namespace

void foldAsBasicLoads(std::string& line) {
    // Only small letters and wide jumps change: a line without any small
    // letter or "GO " is left as it is.
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    unsigned char small = 0;
    for (std::size_t k = 0; k < line.size(); ++k) small |= static_cast<unsigned char>(bytes[k] - 'a') < 26 ? 1 : 0;
    if (!small && line.find("GO ") == std::string::npos) return;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {  // a string literal, to its closing quote or the line's end
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return;
            i = close + 1;
        } else if (c == '\'') {  // a remark
            return;
        } else if (isLetter(c)) {
            // A word, read to its end as BASIC reads it before taking it for
            // a keyword; only FN and USR are keywords at once, whatever
            // follows them.
            if (holdsWord(line, i, "FN") || holdsWord(line, i, "USR")) {
                const std::size_t length = capital(line[i]) == 'F' ? 2 : 3;
                for (std::size_t k = i; k < i + length; ++k) line[k] = capital(line[k]);
                i += length;
                continue;
            }
            if (holdsWord(line, i, "GO")) {
                bool toSub = false;
                if (const std::size_t wide = wideJumpLength(line, i, toSub)) {
                    // Stored as one keyword; a name that follows it starts
                    // a word of its own.
                    std::string keyword = toSub ? "GOSUB" : "GOTO";
                    if (i + wide < line.size() && isWordCharacter(line[i + wide])) keyword += ' ';
                    line.replace(i, wide, keyword);
                    i += keyword.size();
                    continue;
                }
            }
            std::size_t end = i;
            while (end < line.size() && isWordCharacter(line[end])) {
                line[end] = capital(line[end]);
                ++end;
            }
            const std::string_view word = std::string_view(line).substr(i, end - i);
            if (word == "REM") return;  // the rest of the line is a remark
            if (word == "DATA") {       // its items, up to a colon outside a string literal
                bool quoted = false;
                for (; end < line.size() && (quoted || line[end] != ':'); ++end)
                    if (line[end] == '"') quoted = !quoted;
            }
            i = end;
        } else {
            ++i;
        }
    }
}

void dropBlankBeforeTab(std::string& line) {
    // BASIC drops the blank after a line number; LIST puts one back, but
    // not before a tab.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > 0 && line.compare(digits, 2, " \t") == 0) line.erase(digits, 1);
}

bool ProgramReader::atEnd() { return pieceAt_ >= physical_.size() && peek() < 0; }

int ProgramReader::readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    if (pieceAt_ >= physical_.size()) {
        // The next physical line, read whole and folded as one.
        if (atEnd()) return readFailed_ ? platform::fileError::ioError : platform::fileError::pastEnd;
        physical_.clear();
        pieceAt_ = 0;
        while (peek() >= 0) {
            const char* from = data_ + at_;
            const std::size_t run = size_ - at_;
            // The run ends at the first CR or LF in it.
            std::size_t n = run;
            if (const void* lf = std::memchr(from, '\n', n)) n = static_cast<std::size_t>(static_cast<const char*>(lf) - from);
            if (const void* cr = std::memchr(from, '\r', n)) n = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
            physical_.append(from, n);
            at_ += n;
            if (n < run) break;  // a line end
        }
        foldAsBasicLoads(physical_);
        dropBlankBeforeTab(physical_);
        const int c = peek();
        if (c == '\r') {
            ++at_;
            if (peek() == '\n') ++at_;
        } else if (c == '\n') {
            ++at_;
        }
        if (physical_.empty()) {
            // An empty line is a line all the same.
            pieceAt_ = 1;
            return readFailed_ ? platform::fileError::ioError : platform::fileError::none;
        }
    }
    // The next piece of at most `maxLength` characters; the rest of a longer
    // line is read as the next line.
    const std::size_t n = std::min(maxLength, physical_.size() - pieceAt_);
    line.assign(physical_, pieceAt_, n);
    pieceAt_ += n;
    return readFailed_ ? platform::fileError::ioError : platform::fileError::none;
}

}  // namespace symtally
