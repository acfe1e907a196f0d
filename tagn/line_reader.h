// The line reader: yields the lines of the source image one by one, as both
// passes see them.
//
// A line ends at CR LF, at CR alone or at LF alone, and is one line however
// long it is. A TAB is read as a blank. Lines of nothing but blanks, and
// lines whose first byte is 0Fh, are skipped. The text ends at the first
// end-of-file byte; a last line without a line end before it is a line like
// any other.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tagn/source_image.h"

namespace tagn {

// A line of the source: its bytes in the image, without its line end.
struct SourceLine {
    std::size_t start = 0;       // offset of its first byte in the image
    std::size_t length = 0;      // bytes before its line end, 1 or more
    std::size_t fileLine = 0;    // its line in the file, counted from 1
};

struct LineReader {
    std::size_t readPosition = 0;
    std::size_t fileLine = 0;  // line ends passed so far
    bool endOfText = false;
};

// Fills `line` with the next line and returns true, or returns false at the
// end of the text (and on every call after it).
bool NextLine(const SourceImage& image, LineReader& reader, SourceLine& line);

// The byte at `offset` of the image as the passes read it: a TAB is a blank.
inline std::uint8_t SourceByte(const SourceImage& image, std::size_t offset) {
    const std::uint8_t byte = image[offset];
    return byte == '\t' ? ' ' : byte;
}

// How many lines the reader yields from the whole text.
std::size_t CountLines(const SourceImage& image);

}  // namespace tagn
