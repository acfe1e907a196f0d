// Sequential text files on a drive, as a BASIC program of the PC reads and
// writes them. A file read as text ends at its physical end or at its first
// byte 26 (1Ah). A line ends at CR LF; a CR or an LF alone also ends a line.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "devices/drives.h"

namespace platform {

// Failure codes reported by the file operations (the numbers are those the
// programs show).
namespace fileError {
inline constexpr int none = 0;
inline constexpr int notFound = 53;      // opening a file that is not there
inline constexpr int badName = 64;       // a name that names no file
inline constexpr int pastEnd = 62;       // reading past the end of the file
inline constexpr int ioError = 57;       // the host failed to read or write
inline constexpr int diskFull = 61;
inline constexpr int accessError = 75;   // e.g. replacing a read-only file
inline constexpr int pathError = 76;     // e.g. a drive's folder is missing
}  // namespace fileError

class TextFileReader {
public:
    TextFileReader() = default;
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Opens `name` on `drive` for reading. Returns fileError::none,
    // fileError::notFound (no such file, or the drive is not mapped),
    // fileError::badName, or fileError::ioError for any other failure.
    int open(const Drives& drives, char drive, std::string_view name);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // True at the physical end of the file or at a byte 26.
    bool atEnd();
    // Reads the characters up to the end of the line, at most `maxLength` of
    // them; the rest of a longer line is read by the next call. The line end
    // (CR LF, CR or LF) is consumed, also when it comes right after
    // `maxLength` characters. Returns fileError::pastEnd when the
    // file is already at its end, fileError::ioError on a host failure.
    int readLine(std::string& line, std::size_t maxLength = 255);
    // Reads one comma-separated value: blanks and line feeds before it are
    // skipped; a value that begins with a double quote runs to the next
    // double quote and may hold commas, after which blanks and one comma or
    // line end are skipped; any other value runs up to the next comma or line
    // end (CR, with an LF after it consumed, or an LF), blanks included.
    // A value keeps at most 255 characters; the rest of a longer one is
    // passed over up to its end. Returns fileError::pastEnd when no value is
    // left, fileError::ioError on a host failure.
    int readItem(std::string& item);

private:
    int peek();  // next byte, or -1 at the end (byte 26 counts as the end)
    int next();
    bool take(int byte);     // consumes the next byte when it is `byte`
    void skipLineEnd();      // consumes CR LF, CR or LF when one comes next
    std::FILE* file_ = nullptr;
    bool ended_ = false;
    bool readFailed_ = false;
};

// A file written as a whole: it is built in a temporary file in the same
// folder and takes the place of the old file only once it has been written
// and closed whole, so a failure never leaves a half-written file behind.
class TextFileWriter {
public:
    TextFileWriter() = default;
    ~TextFileWriter();  // an unfinished file is thrown away
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Returns a fileError code; fileError::pathError when the drive is not
    // mapped or its folder cannot be written, fileError::accessError when
    // the file to be replaced is read-only.
    int create(const Drives& drives, char drive, std::string_view name);
    // After a failure every later write and the close report it again.
    int write(std::string_view bytes);
    // Writes the end-of-file byte 26, closes the file and puts it in place.
    // On any failure the old file stays as it was.
    int close();

private:
    void discard();          // closes and removes the temporary file
    std::FILE* file_ = nullptr;
    std::string temp_, target_;
    int error_ = fileError::none;
};

}  // namespace platform
