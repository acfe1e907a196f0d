// The line reader: yields the lines of the source image one by one, as both
// passes see them.
//
// A line ends after its LF and holds at most 255 bytes; the rest of a longer
// line comes as one or more further lines. A TAB is read as a blank. Lines
// of nothing but blanks, CR and LF, and lines whose first byte is 0Fh, are
// skipped. The text ends at the first end-of-file byte; bytes of an
// unfinished line before it are dropped.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "tagn/source_image.h"

namespace tagn {

inline constexpr std::size_t maxLineBytes = 255;

struct SourceLine {
    std::array<std::uint8_t, maxLineBytes> bytes{};
    std::size_t length = 0;  // 1 to 255 for a line yielded
};

struct LineReader {
    std::size_t readPosition = 0;
    bool endOfText = false;
};

// Fills `line` with the next line and returns true, or returns false at the
// end of the text (and on every call after it).
bool NextLine(const SourceImage& image, LineReader& reader, SourceLine& line);

// How many lines the reader yields from the whole text.
std::size_t CountLines(const SourceImage& image);

}  // namespace tagn
