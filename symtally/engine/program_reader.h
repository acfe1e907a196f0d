// The reading of one BASIC source program, line by line, as the scanner
// takes it: a text program as its lines come, up to the end of the file or
// its first byte 26 (1Ah). A line ends at CR LF, CR or LF and keeps at most
// 255 characters; the rest of a longer line is read as the next line.
// A UTF-8 byte-order mark before the text is skipped. Each physical line is
// read as BASIC holds it after loading the text, as a whole before it is
// cut: letters outside string literals, remarks and DATA items are folded
// to capitals, and GO TO and GO SUB are read as GOTO and GOSUB (a program
// that BASIC itself saved as text is read unchanged).
//
// A file whose first byte is FFh or FEh holds a program in BASIC's binary or
// protected form: it is read whole, however long, and its lines are the
// text that BASIC would list for it, read from then on like a text program. When not one
// line of it can be decoded and it has no end mark, it is read as text.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "devices/byte_file.h"

namespace symtally {

// Folds the letters of one program line to capitals where BASIC would:
// everything but string literals, remarks (REM, ') and the items of DATA.
// A word is read to its end before it is taken for REM or DATA, as BASIC
// reads it (REMAINING is a name), but for FN and USR, which are keywords
// whatever follows them. GO TO and GO SUB become GOTO and GOSUB, as BASIC
// stores them.
void foldAsBasicLoads(std::string& line);

// A line that begins with its number, a blank and a tab loses the blank,
// as BASIC lists it.
void dropBlankBeforeTab(std::string& line);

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
    void readTokenized();  // the whole program in the binary or protected form
    void endAtMark();      // the text ends at its first byte 26
    int peek() {
        if (at_ == size_ && !fill()) return -1;
        return static_cast<unsigned char>(data_[at_]);
    }

    platform::ByteFileReader& file_;
    std::unique_ptr<char[]> buffer_;
    std::string listed_;           // a tokenised program as it lists
    std::string physical_;         // the physical line being read, folded
    std::size_t pieceAt_ = 0;      // where its next piece starts
    const char* data_ = nullptr;   // the bytes being read: buffer_ or listed_
    std::size_t at_ = 0, size_ = 0;
    bool started_ = false;     // the first block has been read
    bool ended_ = false;       // the file, or a byte 26, has ended the text
    bool readFailed_ = false;  // the host failed to read
};

}  // namespace symtally
