#include "tagn/line_reader.h"

namespace tagn {

bool NextLine(const SourceImage& image, LineReader& reader, SourceLine& line) {
    if (reader.endOfText) return false;
    for (;;) {
        line.length = 0;
        bool content = false;
        for (;;) {
            // The end of the work area ends the text as an end-of-file byte does.
            if (reader.readPosition >= image.size() ||
                image[reader.readPosition] == endOfFileByte) {
                reader.endOfText = true;
                return false;
            }
            std::uint8_t byte = image[reader.readPosition++];
            if (byte == '\t') byte = ' ';
            line.bytes[line.length++] = byte;
            if (byte != ' ' && byte != '\r' && byte != '\n') content = true;
            if (byte == '\n' || line.length == maxLineBytes) break;
        }
        if (content && line.bytes[0] != 0x0F) return true;
    }
}

std::size_t CountLines(const SourceImage& image) {
    LineReader reader;
    SourceLine line;
    std::size_t count = 0;
    while (NextLine(image, reader, line)) ++count;
    return count;
}

}  // namespace tagn
