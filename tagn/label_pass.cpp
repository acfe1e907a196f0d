#include "tagn/label_pass.h"

#include <cstddef>

#include "tagn/line_reader.h"
#include "tagn/messages.h"

namespace tagn {

void LabelPass(const SourceImage& image, LabelTable& table, RunState& state,
               platform::Console& console) {
    LineReader reader;
    SourceLine line;
    std::uint16_t lineIndex = 0;
    state.labelCount = 0;

    while (NextLine(image, reader, line)) {
        ++lineIndex;
        std::size_t pos = 0;
        while (pos < line.length && line.bytes[pos] == ' ') ++pos;
        if (pos == line.length || line.bytes[pos] != '!') continue;

        LabelField label = BlankLabel();
        std::size_t length = 0;
        while (pos < line.length && length < labelLength && !IsLabelTerminator(line.bytes[pos]))
            label[length++] = line.bytes[pos++];
        if (length == labelLength && pos < line.length && !IsLabelTerminator(line.bytes[pos])) {
            state.truncation = true;
            state.confirmation = true;
        }

        if (state.labelCount == labelTableSize) {
            ShowMessage(console, Message::tableFull);
            state.confirmation = true;
            return;
        }
        table[state.labelCount].label = label;
        table[state.labelCount].lineIndex = lineIndex;
        ++state.labelCount;
    }
}

}  // namespace tagn
