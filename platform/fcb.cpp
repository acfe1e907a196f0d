// File services by file control block, over the drive folders.
#include "platform/fcb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <string>
#include <vector>

#include "platform/drive_letter.h"

namespace platform {

bool FcbName::nameBlank() const {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

bool FcbName::extensionBlank() const {
    return std::all_of(extension.begin(), extension.end(), [](char c) { return c == ' '; });
}

// ---- parse ------------------------------------------------------------------

namespace {

// Skipped before a name.
bool isSeparator(char c) {
    // A leading "." or ":" is skipped too, so ".TXT" parses as the name TXT.
    return std::string_view(":.;,=+ \t").find(c) != std::string_view::npos;
}

// End a name or an extension.
bool isTerminator(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Every byte up to the blank, NUL and controls among them, ends a field; "/", "\" and bytes
    // above 127 do not, so they stay in the name.
    return byte <= ' ' || std::string_view(".\"[]:|<>+=;,").find(c) != std::string_view::npos;
}

char capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Fills `field` from text[pos] up to a terminator; characters beyond the
// field are passed over. Returns the position after the field's text.
template <std::size_t N>
std::size_t parseField(std::string_view text, std::size_t pos, std::array<char, N>& field,
                       bool& wildcard) {
    std::size_t filled = 0;
    while (pos < text.size() && !isTerminator(text[pos])) {
        char c = capital(text[pos++]);
        if (c == '*') {
            wildcard = true;
            while (filled < N) field[filled++] = '?';
            continue;
        }
        if (c == '?') wildcard = true;
        // Overflowing characters are dropped while pos still advances, so "LONGFILENAME.TXT" gives
        // LONGFILE and TXT.
        if (filled < N) field[filled++] = c;
    }
    return pos;
}

}  // namespace

FcbParse parseFcbName(std::string_view text, const Drives& drives) {
    FcbParse result;
    std::size_t pos = 0;
    while (pos < text.size() && isSeparator(text[pos])) ++pos;

    // Only a character followed by ":" can be a drive: "b:X" gives drive 2, while "1:X" keeps "1"
    // as the name, ended by the ":".
    if (pos + 1 < text.size() && text[pos + 1] == ':') {
        char letter = capital(text[pos]);
        if (letter >= 'A' && letter <= 'Z') {
            result.fcb.drive = letter - 'A' + 1;
            // The drive number is recorded even for an unmapped letter, with badDrive set beside
            // it.
            result.badDrive = !drives.mapped(letter);
            pos += 2;
        }
    }
    pos = parseField(text, pos, result.fcb.name, result.wildcard);
    if (pos < text.size() && text[pos] == '.')
        pos = parseField(text, pos + 1, result.fcb.extension, result.wildcard);
    result.end = pos;
    return result;
}

// ---- names on the drives ------------------------------------------------------

std::string FcbServices::dosName(const FcbName& name) {
    auto trimmed = [](const auto& field) {
        std::string text(field.begin(), field.end());
        // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, erasing
        // everything.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    std::string base = trimmed(name.name);
    std::string extension = trimmed(name.extension);
    std::string result = extension.empty() ? base : base + "." + extension;
    // A blank base, a wildcard or a blank inside the name, as in "A B", yields no name;
    // Drives::validName must also accept the result.
    bool usable = !base.empty() && result.find_first_of("? ") == std::string::npos &&
                  Drives::validName(result);
    return usable ? result : std::string();
}

char FcbServices::driveLetter(int drive) const {
    if (drive == 0) return defaultDrive_;
    if (drive >= 1 && drive <= driveCount) return static_cast<char>('A' + drive - 1);
    return 0;
}

std::optional<FcbFile> FcbServices::open(const FcbName& name) const {
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    if (letter == 0 || dos.empty()) return std::nullopt;
    std::optional<std::string> path = drives_.existing(letter, dos);
    if (!path) return std::nullopt;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    auto size = static_cast<std::uint64_t>(info.st_size);
    // Sizes are capped: a 5 GiB file reports 4294967295.
    return FcbFile(fd, size > largest ? largest : static_cast<std::uint32_t>(size));
}

bool FcbServices::search(const FcbName& name) const {
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    return letter != 0 && !dos.empty() && drives_.existing(letter, dos).has_value();
}

std::optional<FcbFile> FcbServices::create(const FcbName& name) const {
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    if (letter == 0 || dos.empty()) return std::nullopt;
    std::optional<std::string> path = drives_.forWriting(letter, dos);
    if (!path) return std::nullopt;
    // A write past the host's limit on the size of a file then fails as a
    // write to a full diskette does, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // An existing regular file is replaced only once the new one is whole:
    // the new file is built as a hidden temporary file in the same folder.
    struct stat old {};
    // Only an existing regular file goes through a temporary file; when none exists the name is
    // opened directly below.
    if (::stat(path->c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        std::string folder = drives_.folder(letter);
        // mkostemp replaces the six X's; the temporary file sits in the drive's folder, so the
        // later rename stays on one file system.
        std::string pattern = folder + "/." + dos + ".XXXXXX";
        std::vector<char> temp(pattern.begin(), pattern.end());
        temp.push_back('\0');
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        ::fchmod(fd, old.st_mode & 07777);
        return FcbFile(fd, std::string(temp.data()), *path);
    }
    int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    return FcbFile(fd, 0);
}

// ---- an open file --------------------------------------------------------------

FcbFile::FcbFile(FcbFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), temp_(std::move(other.temp_)), target_(std::move(other.target_)),
      writeFailed_(other.writeFailed_) {
    // The moved-from object keeps no descriptor and no temporary name, so its destructor neither
    // closes the file nor renames or removes anything.
    other.fd_ = -1;
    other.temp_.clear();
}

FcbFile& FcbFile::operator=(FcbFile&& other) noexcept {
    if (this != &other) {
        // The file this object held is closed first, which may move a finished replacement into
        // place.
        close();
        fd_ = other.fd_;
        size_ = other.size_;
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        writeFailed_ = other.writeFailed_;
        other.fd_ = -1;
        other.temp_.clear();
    }
    return *this;
}

FcbFile::~FcbFile() { close(); }

FcbFile::ReadResult FcbFile::readBlock(std::span<std::uint8_t> area, std::uint32_t records) {
    ReadResult result;
    // Records are one byte, so the area must hold `records` bytes: 200 records into a 128-byte
    // area fail at once with nothing read.
    if (records > area.size()) {
        result.code = blockRead::areaTooSmall;
        return result;
    }
    while (result.records < records) {
        ssize_t n = ::read(fd_, area.data() + result.records, records - result.records);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.code = blockRead::partialRecord;
            return result;
        }
        if (n == 0) {
            // When 100 records are asked and 60 remain, this returns 60 with code 1.
            result.code = blockRead::endOfFile;
            return result;
        }
        result.records += static_cast<std::uint32_t>(n);
    }
    return result;
}

int FcbFile::writeBlock(std::span<const std::uint8_t> records) {
    std::size_t written = 0;
    while (written < records.size()) {
        ssize_t n = ::write(fd_, records.data() + written, records.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // This flag keeps close from putting a replacement in the old file's place.
            writeFailed_ = true;
            return 1;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

bool FcbFile::close() {
    if (fd_ < 0) return true;
    int fd = fd_;
    // fd_ is cleared before closing so the destructor never closes the descriptor again.
    fd_ = -1;
    if (temp_.empty()) return ::close(fd) == 0;

    // A replacement: into the old file's place only when it is whole.
    std::string temp = std::move(temp_);
    temp_.clear();
    // fsync runs before the rename so the data is stored before it takes the old name.
    bool kept = !writeFailed_ && ::fsync(fd) == 0;
    // close comes first in the test so the descriptor is closed even when a write or fsync failed.
    kept = ::close(fd) == 0 && kept;
    // The rename happens only when every write, the fsync and the close succeeded; otherwise the
    // temporary file is unlinked and the old file stays as it was.
    if (kept && ::rename(temp.c_str(), target_.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

}  // namespace platform
