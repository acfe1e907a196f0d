#include "tagn/label_pass.h"

#include <cstddef>
#include <string>

#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/problems.h"

namespace tagn {

void LabelPass(const SourceImage& image, LabelTable& table, RunState& state, platform::Console& console) {
    LineReader reader;
    SourceLine line;
    std::uint16_t lineIndex = 0;
    state.labelCount = 0;
    state.lineCount = 0;

    bool full = false;
    while (NextLine(image, reader, line)) {
        ++lineIndex;
        ++state.lineCount;
        if (full) continue;  // the pass is over; the lines are still counted
        const std::size_t end = line.start + line.length;
        std::size_t pos = line.start;
        while (pos < end && SourceByte(image, pos) == ' ') ++pos;
        if (pos == end || image[pos] != '!') continue;

        const std::size_t labelStart = pos;
        LabelField label = BlankLabel();
        std::size_t length = 0;
        while (pos < end && length < labelLength && !IsLabelTerminator(SourceByte(image, pos)))
            label[length++] = image[pos++];
        if (length == labelLength && pos < end && !IsLabelTerminator(SourceByte(image, pos))) {
            state.truncation = true;
            state.confirmation = true;
            std::size_t whole = pos;
            while (whole < end && !IsLabelTerminator(SourceByte(image, whole))) ++whole;
            ReportProblem(console, state, line.fileLine,
                          "label " +
                              std::string(reinterpret_cast<const char*>(&image[labelStart]), whole - labelStart) +
                              " cut to 16 characters: " + std::string(LabelText(label.data(), length)),
                          Problem::fault);
        }

        if (state.labelCount == labelTableSize) {
            ShowMessage(console, Message::tableFull);
            state.confirmation = true;
            ReportProblem(console, state, line.fileLine,
                          "label " + std::string(LabelText(label.data(), length)) +
                              " and the labels after it not entered: more than 256 labels",
                          Problem::fault, true);
            full = true;
            continue;
        }
        for (std::size_t i = 0; i < state.labelCount; ++i) {
            if (table[i].label == label) {
                ReportProblem(console, state, line.fileLine,
                              "label " + std::string(LabelText(label.data(), length)) +
                                  " defined again: references go to its first definition, line " +
                                  std::to_string(table[i].fileLine),
                              Problem::warning);
                break;
            }
        }
        table[state.labelCount].label = label;
        table[state.labelCount].lineIndex = lineIndex;
        table[state.labelCount].fileLine = static_cast<std::uint32_t>(line.fileLine);
        ++state.labelCount;
    }
}

}  // namespace tagn
