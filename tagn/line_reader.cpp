#include "tagn/line_reader.h"

#include "tagn/byte_search.h"

namespace tagn {

namespace {

bool endsLine(std::uint8_t byte) { return byte == '\r' || byte == '\n' || byte == endOfFileByte; }

}  // namespace

bool NextLine(const SourceImage& image, LineReader& reader, SourceLine& line) {
    while (!reader.endOfText) {
        std::size_t pos = reader.readPosition;
        // The end of the work area ends the text as an end-of-file byte does.
        if (pos >= image.size() || image[pos] == endOfFileByte) {
            reader.endOfText = true;
            return false;
        }
        const std::size_t start = pos;
        // Blanks first: a line of nothing else has no content.
        while (pos < image.size() && (image[pos] == ' ' || image[pos] == '\t')) ++pos;
        const bool content = pos < image.size() && !endsLine(image[pos]);
        pos = static_cast<std::size_t>(
            FindFirstOf<'\r', '\n', endOfFileByte>(image.data() + pos, image.data() + image.size()) - image.data());
        line.start = start;
        line.length = pos - start;
        line.fileLine = ++reader.fileLine;
        // Past the line end: CR LF, CR or LF. An end-of-file byte stays to
        // end the text on the next call.
        if (pos < image.size() && image[pos] == '\r') {
            ++pos;
            if (pos < image.size() && image[pos] == '\n') ++pos;
        } else if (pos < image.size() && image[pos] == '\n') {
            ++pos;
        }
        reader.readPosition = pos;
        if (content && image[start] != 0x0F) return true;
    }
    return false;
}

std::size_t CountLines(const SourceImage& image) {
    LineReader reader;
    SourceLine line;
    std::size_t count = 0;
    while (NextLine(image, reader, line)) ++count;
    return count;
}

}  // namespace tagn
