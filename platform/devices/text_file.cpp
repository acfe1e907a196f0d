// Sequential text files on a drive: reading lines and comma-separated values,
// and writing a file whole, put in place only once it is complete.
#include "devices/text_file.h"

#include "devices/host_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <new>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {
constexpr int endOfFileMark = 26;
constexpr std::size_t maxItemLength = 255;

// A failure code for the program, with the host's reason noted for the end
// of the run.
int failed(int code, const std::string& path, int err) {
    // Running out of memory is thrown as bad_alloc, not turned into a file error that the program
    // would show.
    if (err == ENOMEM) throw std::bad_alloc();  // no file failed: the memory did
    noteHostFailure("file " + path, err);
    return code;
}

int writeFailure(int err) {
    return err == ENOSPC || err == EDQUOT ? fileError::diskFull : fileError::ioError;
}
}  // namespace

// ---------------------------------------------------------------- reading

TextFileReader::~TextFileReader() { close(); }

// Any open file is closed first, so a failed open leaves the reader closed.
int TextFileReader::open(const Drives& drives, char drive, std::string_view name) {
    close();
    if (!Drives::validName(name)) return fileError::badName;
    const auto path = drives.existing(drive, name);
    if (!path) return fileError::notFound;
    file_ = std::fopen(path->c_str(), "rb");
    if (!file_ && errno == ENOMEM) throw std::bad_alloc();  // no file failed: the memory did
    if (!file_) return errno == ENOENT ? fileError::notFound : fileError::ioError;
    ended_ = false;
    readFailed_ = false;
    return fileError::none;
}

void TextFileReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ended_ = false;
    readFailed_ = false;
}

// Reads a byte and pushes it back. The end of the file, a read error and byte 26 all set ended_,
// which stays set until the next open, so nothing after a byte 26 is ever read.
int TextFileReader::peek() {
    if (!file_ || ended_) return -1;
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) readFailed_ = true;
        ended_ = true;
        return -1;
    }
    if (c == endOfFileMark) {
        ended_ = true;
        return -1;
    }
    std::ungetc(c, file_);
    return c;
}

int TextFileReader::next() {
    const int c = peek();
    if (c >= 0) std::getc(file_);
    return c;
}

bool TextFileReader::take(int byte) {
    if (peek() != byte) return false;
    next();
    return true;
}

// CR LF is one line end. LF CR is an LF followed by another line end, which leaves an empty line.
void TextFileReader::skipLineEnd() {
    if (take('\r'))
        take('\n');
    else
        take('\n');
}

bool TextFileReader::atEnd() { return peek() < 0; }

int TextFileReader::readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    if (atEnd()) return readFailed_ ? fileError::ioError : fileError::pastEnd;
    // With maxLength 3, "abcd" CR LF gives "abc", then "d" with the CR LF consumed. "abc" CR LF
    // gives "abc" and consumes the line end at once.
    for (int c = peek(); line.size() < maxLength && c >= 0 && c != '\r' && c != '\n'; c = peek())
        line.push_back(static_cast<char>(next()));
    skipLineEnd();
    return readFailed_ ? fileError::ioError : fileError::none;
}

int TextFileReader::readItem(std::string& item) {
    item.clear();
    // A CR is not skipped here, so a line holding only CR LF reads as one empty value.
    while (take(' ') || take('\n')) {
    }
    if (atEnd()) return readFailed_ ? fileError::ioError : fileError::pastEnd;

    // Characters past the limit are read and dropped, so reading still reaches the end of the
    // value.
    auto keep = [&item](int c) {
        if (item.size() < maxItemLength) item.push_back(static_cast<char>(c));
    };
    // Example: for a line holding "a,b" , 3 and CR LF, the first call gives a,b and takes the
    // blanks and the comma after it. The second call skips the blank, reads 3 and consumes the CR
    // LF. A quote that is never closed runs the value to the end of the file.
    if (take('"')) {
        for (int c = peek(); c >= 0 && c != '"'; c = peek()) keep(next());
        take('"');
        while (take(' ')) {
        }
    } else {
        // An unquoted value keeps its trailing blanks: 3 followed by a blank and a comma gives "3
        // ".
        for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) keep(next());
    }
    if (!take(',')) skipLineEnd();
    return readFailed_ ? fileError::ioError : fileError::none;
}

// ---------------------------------------------------------------- writing

TextFileWriter::~TextFileWriter() { discard(); }

void TextFileWriter::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

// Each failure is kept in error_, so later writes and close report it again. The checks run in
// order: drive mapping, name, read-only drive, the drive's folder, then whatever already stands at
// the target.
int TextFileWriter::create(const Drives& drives, char drive, std::string_view name) {
    discard();
    target_.clear();
    error_ = fileError::none;

    const std::string folder = drives.folder(drive);
    if (folder.empty()) return error_ = fileError::pathError;
    if (!Drives::validName(name)) return error_ = fileError::badName;
    if (const std::string why = drives.readOnlyReason(drive); !why.empty()) {
        noteHostFailure(std::string("cannot write ") + static_cast<char>(std::toupper(drive)) + ":" + std::string(name),
                        why);
        return error_ = fileError::accessError;
    }
    const auto target = drives.forWriting(drive, name);
    if (!target) return error_ = fileError::badName;

    int folderError = 0;
    if (!drives.makeFolder(drive, folderError)) return error_ = failed(fileError::pathError, folder, folderError);

    // A file that is there keeps its permissions; a read-only one, or a
    // folder of that name, is not replaced.
    mode_t mode = 0;
    struct stat old {};
    if (::lstat(target->c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return error_ = failed(fileError::accessError, *target, EISDIR);
        // stat follows a link, so a link to a regular file keeps that file's mode. A link to
        // anything else gets the default mode.
        if (::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            if (::access(target->c_str(), W_OK) != 0)
                return error_ = failed(fileError::accessError, *target, errno);
            mode = old.st_mode & 07777;
        }
    }
    // With mask 022 the new file's mode is 0666 & ~022, which is 0644.
    if (mode == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const std::string base = fs::path(*target).filename().string();
    std::string pattern = (fs::path(folder) / ("." + base + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        const int err = errno;
        if (err == ENOSPC || err == EDQUOT) return error_ = failed(fileError::diskFull, *target, err);
        if (err == EACCES || err == EPERM || err == EROFS || err == ENOENT || err == ENOTDIR)
            return error_ = failed(fileError::pathError, *target, err);
        return error_ = failed(fileError::ioError, *target, err);
    }
    temp_ = buffer.data();
    ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        ::close(fd);
        discard();
        return error_ = failed(fileError::ioError, *target, err);
    }
    target_ = *target;
    return fileError::none;
}

int TextFileWriter::write(std::string_view bytes) {
    if (error_ != fileError::none) return error_;
    if (!file_) return fileError::ioError;
    // The temporary file is removed at once. error_ keeps the code for each later write and for
    // close.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = failed(writeFailure(errno), target_, errno);
        discard();
    }
    return error_;
}

int TextFileWriter::close() {
    if (error_ != fileError::none) {
        discard();
        return error_;
    }
    // Reached after a successful close, or when create was never called.
    if (!file_) return fileError::none;  // nothing open: closed already

    // Byte 26 is written, flushed and synced before the rename, so the target is replaced only by
    // a complete file that is on the disk.
    if (std::fputc(endOfFileMark, file_) == EOF || std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
        error_ = failed(writeFailure(errno), target_, errno);
        discard();
        return error_;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = failed(writeFailure(errno), target_, errno);
        discard();
        return error_;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = failed(errno == EISDIR || errno == EACCES ? fileError::accessError : fileError::ioError, target_, errno);
        discard();
        return error_;
    }
    // Cleared so that the destructor's discard unlinks nothing.
    temp_.clear();
    // Make the new name itself durable too; a failure here loses nothing.
    const int dir = ::open(fs::path(target_).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return fileError::none;
}

}  // namespace platform
