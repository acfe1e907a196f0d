// The reading of one BASIC source program, line by line, as the scanner
// takes it: a text program as its lines come, up to the end of the file or
// its first byte 26 (1Ah). A line ends at CR LF, CR or LF and keeps at most
// 255 characters; the rest of a longer line is read as the next line.
// Each line is read as BASIC holds it after loading the text: letters
// outside string literals, remarks and DATA items are folded to capitals (a
// program that BASIC itself saved as text is read unchanged).
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/byte_file.h"

namespace symtally {

// Folds the letters of one program line to capitals where BASIC would:
// everything but string literals, remarks (REM, ') and the items of DATA.
void foldAsBasicLoads(std::string& line);

class ProgramReader {
public:
    // Reads from `file`, opened at its start; the file must stay open while
    // the program is read.
    explicit ProgramReader(platform::ByteFileReader& file);

    // True at the end of the program.
    bool atEnd();
    // The next line, without its line end. Returns platform::fileError
    // codes: none, pastEnd when the program is already at its end, ioError
    // when the host failed to read (`line` then holds what was read).
    int readLine(std::string& line, std::size_t maxLength = 255);

private:
    bool fill();  // more bytes into the buffer; false at the end of the file
    int peek() {
        if (at_ == size_ && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_]);
    }

    platform::ByteFileReader& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0, size_ = 0;
    bool ended_ = false;       // the file, or a byte 26, has ended the text
    bool readFailed_ = false;  // the host failed to read
};

}  // namespace symtally
