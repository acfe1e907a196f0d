// File services by file control block, over the drive folders.
#include "devices/fcb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "devices/drive_letter.h"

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
    return std::string_view(":.;,=+ \t").find(c) != std::string_view::npos;
}

// End a name or an extension.
bool isTerminator(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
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
        if (filled < N) field[filled++] = c;
    }
    return pos;
}

}  // namespace

FcbParse parseFcbName(std::string_view text, const Drives& drives) {
    FcbParse result;
    std::size_t pos = 0;
    while (pos < text.size() && isSeparator(text[pos])) ++pos;

    if (pos + 1 < text.size() && text[pos + 1] == ':') {
        char letter = capital(text[pos]);
        if (letter >= 'A' && letter <= 'Z') {
            result.fcb.drive = letter - 'A' + 1;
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
    if (!name.hostName.empty()) return Drives::validName(name.hostName) ? name.hostName : std::string();
    auto trimmed = [](const auto& field) {
        std::string text(field.begin(), field.end());
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    std::string base = trimmed(name.name);
    std::string extension = trimmed(name.extension);
    std::string result = extension.empty() ? base : base + "." + extension;
    bool usable = !base.empty() && result.find_first_of("? ") == std::string::npos &&
                  Drives::validName(result);
    return usable ? result : std::string();
}

namespace {

namespace fs = std::filesystem;

FileIdentity identityOf(const struct stat& info) {
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The file as the user knows it: its name alone when it is in the current
// folder, otherwise its path.
std::string displayName(const fs::path& path) {
    std::error_code ec;
    if (fs::equivalent(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ".", ec))
        return path.filename().string();
    return path.string();
}

FileFault faultOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFault::full;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileFault::writeProtected;
    default:
        return FileFault::other;
    }
}

FcbCreate refused(FileFault fault, std::string reason, std::string hostName) {
    FcbCreate result;
    result.fault = fault;
    result.reason = std::move(reason);
    result.hostName = std::move(hostName);
    return result;
}

// True when `path`, a canonical path, lies inside the canonical `folder`.
bool inside(const fs::path& folder, const fs::path& path) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end() && p != path.end();
}

// ---- temporary files removed at a fatal signal ------------------------------

// The signals that end the program. A temporary file must not outlive it:
// each is removed in the handler (unlink is safe there), and the signal goes
// on to the action that was there before.
constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
constexpr int tempSlots = 4;
constexpr std::size_t tempPathBytes = 4096;
char tempPaths[tempSlots][tempPathBytes];
volatile std::sig_atomic_t tempInUse[tempSlots];
struct sigaction actionsBefore[std::size(endingSignals)];
bool handling[std::size(endingSignals)];
int slotsInUse = 0;

extern "C" void removeTemporaries(int signal) {
    const int saved = errno;
    for (int i = 0; i < tempSlots; ++i)
        if (tempInUse[i]) ::unlink(tempPaths[i]);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i)
        if (endingSignals[i] == signal) ::sigaction(signal, &actionsBefore[i], nullptr);
    ::raise(signal);  // delivered to the action before, once this returns
    errno = saved;
}

int registerTemporary(const std::string& path) {
    if (path.size() >= tempPathBytes) return -1;
    int slot = 0;
    while (slot < tempSlots && tempInUse[slot]) ++slot;
    if (slot == tempSlots) return -1;
    std::memcpy(tempPaths[slot], path.c_str(), path.size() + 1);
    tempInUse[slot] = 1;
    if (slotsInUse++ == 0) {
        struct sigaction removing {};
        removing.sa_handler = removeTemporaries;
        sigemptyset(&removing.sa_mask);
        removing.sa_flags = SA_RESTART;  // a write in progress goes on when the signal is caught
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            ::sigaction(endingSignals[i], nullptr, &actionsBefore[i]);
            // A signal set to be ignored ends nothing.
            handling[i] = actionsBefore[i].sa_handler != SIG_IGN &&
                          ::sigaction(endingSignals[i], &removing, nullptr) == 0;
        }
    }
    return slot;
}

void unregisterTemporary(int slot) {
    if (slot < 0) return;
    tempInUse[slot] = 0;
    if (--slotsInUse == 0) {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            if (handling[i]) ::sigaction(endingSignals[i], &actionsBefore[i], nullptr);
    }
}

}  // namespace

char FcbServices::driveLetter(int drive) const {
    if (drive == 0) return defaultDrive_;
    if (drive >= 1 && drive <= driveCount) return static_cast<char>('A' + drive - 1);
    return 0;
}

std::optional<FcbFile> FcbServices::open(const FcbName& name, std::string* reason) const {
    auto fails = [&](int error) -> std::optional<FcbFile> {
        if (reason) *reason = std::strerror(error);
        return std::nullopt;
    };
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    if (letter == 0 || dos.empty()) return fails(ENOENT);
    std::optional<std::string> path = drives_.existing(letter, dos);
    if (!path) return fails(ENOENT);
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fails(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        return fails(S_ISREG(info.st_mode) ? error : ENOENT);
    }
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    auto size = static_cast<std::uint64_t>(info.st_size);
    return FcbFile(fd, size > largest ? largest : static_cast<std::uint32_t>(size), identityOf(info),
                   displayName(*path));
}

std::string FcbServices::shownName(int drive, std::string_view name) const {
    const char letter = driveLetter(drive);
    const std::string folder = letter != 0 ? drives_.folder(letter) : std::string();
    if (folder.empty()) return letter != 0 ? std::string(1, letter) + ":" + std::string(name) : std::string(name);
    return displayName(fs::path(folder) / name);
}

bool FcbServices::search(const FcbName& name) const {
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    return letter != 0 && !dos.empty() && drives_.existing(letter, dos).has_value();
}

FcbServices::Target FcbServices::target(const FcbName& name, std::optional<FileIdentity> keep) const {
    Target t;
    char letter = driveLetter(name.drive);
    std::string dos = dosName(name);
    std::optional<std::string> path;
    if (letter != 0 && !dos.empty()) path = drives_.forWriting(letter, dos, !name.hostName.empty());
    if (!path) {
        t.refusal = refused(FileFault::other, "no file can have this name", dos);
        return t;
    }
    t.path = *path;
    const std::string shown = displayName(*path);
    struct stat info {};
    // Every file is made in its folder beside its place, so a folder that
    // takes no new file stops it before anything is asked.
    auto folderWritable = [&t, &shown](const fs::path& file) {
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            t.refusal = refused(faultOf(errno), std::strerror(errno), shown);
        return t.refusal.fault == FileFault::none;
    };
    if (::lstat(path->c_str(), &info) != 0) {
        if (errno != ENOENT) t.refusal = refused(faultOf(errno), std::strerror(errno), shown);
        else
            folderWritable(*path);
        return t;
    }
    if (S_ISLNK(info.st_mode)) {
        // A link is followed only to a file inside the drive's folder,
        // which is then the file replaced.
        std::error_code ec;
        const fs::path folder = fs::canonical(drives_.folder(letter), ec);
        const fs::path to = ec ? fs::path() : fs::canonical(*path, ec);
        if (ec) {
            t.refusal = refused(FileFault::notAFile, "a symbolic link that leads to no file", shown);
            return t;
        }
        if (!inside(folder, to)) {
            t.refusal = refused(FileFault::notAFile, "a symbolic link that leads out of the drive's folder", shown);
            return t;
        }
        t.path = to.string();
        if (::stat(t.path.c_str(), &info) != 0) {
            t.refusal = refused(faultOf(errno), std::strerror(errno), shown);
            return t;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        const char* what = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a named pipe"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "a device";
        t.refusal = refused(FileFault::notAFile, std::string("not a file but ") + what, shown);
        return t;
    }
    t.exists = true;
    if (keep && identityOf(info) == *keep) {
        t.refusal = refused(FileFault::sameFile, "the output would replace the input file", shown);
        return t;
    }
    // Read-only as DOS sees it: no write permission for its owner; or the
    // host refuses to change it (an immutable file, a read-only mount).
    if ((info.st_mode & S_IWUSR) == 0) {
        t.refusal = refused(FileFault::readOnly, "the file is read-only", shown);
    } else if (::access(t.path.c_str(), W_OK) != 0) {
        t.refusal = refused(errno == EROFS ? FileFault::writeProtected : FileFault::readOnly,
                            std::string("the file cannot be changed: ") + std::strerror(errno), shown);
    } else {
        folderWritable(t.path);
    }
    return t;
}

FcbCreate FcbServices::checkCreate(const FcbName& name, std::optional<FileIdentity> keep) const {
    Target t = target(name, keep);
    if (t.refusal.fault == FileFault::none) t.refusal.hostName = displayName(t.path);
    return std::move(t.refusal);
}

FcbCreate FcbServices::create(const FcbName& name, std::optional<FileIdentity> keep) const {
    Target t = target(name, keep);
    if (t.refusal.fault != FileFault::none) return std::move(t.refusal);
    FcbCreate result;
    result.hostName = displayName(t.path);
    // A write past the host's limit on the size of a file then fails as a
    // write to a full diskette does, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // The new file is built as a hidden temporary file beside its place.
    struct stat old {};
    if (t.exists && ::stat(t.path.c_str(), &old) != 0)
        return refused(faultOf(errno), std::strerror(errno), result.hostName);
    const fs::path target(t.path);
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return refused(faultOf(errno), std::strerror(errno), result.hostName);
    if (t.exists) {
        // A replacement keeps the old file's owner (where the host allows)
        // and permission bits.
        [[maybe_unused]] int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // A new file gets the permissions a file made by name would get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    result.file = FcbFile::replacement(fd, std::string(temp.data()), t.path, result.hostName, !t.exists);
    return result;
}

// ---- an open file --------------------------------------------------------------

namespace {

// Gives the file `temp` the name `target`, which must not exist yet.
bool placeNew(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot rename so: a second link, then the first goes.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(temp.c_str(), target.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

FcbFile FcbFile::replacement(int fd, std::string temp, std::string target, std::string hostName, bool fresh) {
    struct stat info {};
    ::fstat(fd, &info);
    FcbFile file(fd, 0, identityOf(info), std::move(hostName));
    file.tempSlot_ = registerTemporary(temp);
    file.temp_ = std::move(temp);
    file.target_ = std::move(target);
    file.fresh_ = fresh;
    return file;
}

FcbFile::FcbFile(FcbFile&& other) noexcept { *this = std::move(other); }

FcbFile& FcbFile::operator=(FcbFile&& other) noexcept {
    if (this != &other) {
        finish();
        fd_ = other.fd_;
        size_ = other.size_;
        identity_ = other.identity_;
        hostName_ = std::move(other.hostName_);
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        tempSlot_ = other.tempSlot_;
        fresh_ = other.fresh_;
        writeFailed_ = other.writeFailed_;
        fault_ = other.fault_;
        failure_ = std::move(other.failure_);
        other.fd_ = -1;
        other.temp_.clear();
        other.tempSlot_ = -1;
    }
    return *this;
}

FcbFile::~FcbFile() { finish(); }

void FcbFile::finish() {
    if (fd_ >= 0 && !temp_.empty()) {
        // Never finished: the old file stays as it was.
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
        forgetTemporary();
        return;
    }
    close();
}

void FcbFile::forgetTemporary() {
    unregisterTemporary(tempSlot_);
    tempSlot_ = -1;
    temp_.clear();
}

void FcbFile::failed(int error) {
    fault_ = faultOf(error);
    failure_ = std::strerror(error);
}

FcbFile::ReadResult FcbFile::readBlock(std::span<std::uint8_t> area, std::uint32_t records) {
    ReadResult result;
    if (records > area.size()) {
        result.code = blockRead::areaTooSmall;
        return result;
    }
    while (result.records < records) {
        ssize_t n = ::read(fd_, area.data() + result.records, records - result.records);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed(errno);
            result.code = blockRead::partialRecord;
            return result;
        }
        if (n == 0) {
            result.code = blockRead::endOfFile;
            return result;
        }
        result.records += static_cast<std::uint32_t>(n);
    }
    return result;
}

FcbFile::WriteResult FcbFile::writeBlock(std::span<const std::uint8_t> records) {
    WriteResult result;
    std::size_t written = 0;
    while (written < records.size()) {
        ssize_t n = ::write(fd_, records.data() + written, records.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed(n < 0 ? errno : ENOSPC);
            writeFailed_ = true;
            result.code = 1;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    result.records = static_cast<std::uint32_t>(written);
    return result;
}

bool FcbFile::truncate(std::uint32_t size) {
    if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0 &&
        ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) >= 0)
        return true;
    return false;
}

bool FcbFile::close() {
    if (fd_ < 0) return true;
    int fd = fd_;
    fd_ = -1;
    if (temp_.empty()) {
        if (::close(fd) == 0) return true;
        failed(errno);
        return false;
    }

    // A replacement goes into the old file's place only when it is whole;
    // a new file takes its name with what was written, but never over a
    // file that another program made meanwhile.
    bool kept = !writeFailed_;
    if (kept && ::fsync(fd) != 0) kept = false, failed(errno);
    if (::close(fd) != 0 && kept) kept = false, failed(errno);
    bool placed = kept || fresh_;
    if (placed && (fresh_ ? !placeNew(temp_, target_) : ::rename(temp_.c_str(), target_.c_str()) != 0)) {
        if (kept) failed(errno);
        kept = placed = false;
    }
    if (!placed) ::unlink(temp_.c_str());
    forgetTemporary();
    return kept;
}

}  // namespace platform
