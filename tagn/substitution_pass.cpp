#include "tagn/substitution_pass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/number_forms.h"

namespace tagn {

namespace {

class OutputLine {
public:
    void clear() { length_ = 0; }
    bool full() const { return length_ == bytes_.size(); }
    // Appends what fits; a line never grows past its buffer.
    void append(std::uint8_t byte) {
        if (!full()) bytes_[length_++] = byte;
    }
    void append(std::string_view text) {
        for (char c : text) append(static_cast<std::uint8_t>(c));
    }
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }

private:
    std::array<std::uint8_t, maxOutputLineBytes> bytes_{};
    std::size_t length_ = 0;
};

// The scan of the source lines, with the flags that live across them.
class Substitution {
public:
    Substitution(const LabelTable& table, RunState& state, platform::Console& console)
        : table_(table), state_(state), console_(console) {}

    // Builds the output line of one source line.
    void scanLine(const SourceLine& line, OutputLine& output);
    void endStatement() { statementBegun_ = false; }

private:
    void copy(std::uint8_t c, OutputLine& output) {
        output.append(c);
        lineStarted_ = true;
        ++position_;
    }
    void labelRules(const SourceLine& line, OutputLine& output);
    void lookUp(OutputLine& output);

    const LabelTable& table_;
    RunState& state_;
    platform::Console& console_;

    std::size_t position_ = 0;  // scan position in the current source line
    bool statementBegun_ = false;
    bool lineStarted_ = false;
    bool inString_ = false;
    bool collecting_ = false;
    bool skipping_ = false;
    LabelField label_ = BlankLabel();
    std::size_t labelLength_ = 0;
};

void Substitution::scanLine(const SourceLine& line, OutputLine& output) {
    lineStarted_ = false;
    inString_ = false;
    position_ = 0;
    while (position_ < line.length && !output.full()) {
        const std::uint8_t c = line.bytes[position_];
        if (collecting_ || skipping_) {
            labelRules(line, output);
        } else if (c == '"') {
            statementBegun_ = true;
            inString_ = !inString_;
            copy(c, output);
        } else if (inString_) {
            copy(c, output);
        } else if (c == '!') {
            std::uint8_t before = position_ > 0 ? line.bytes[position_ - 1] : ' ';
            if (lineStarted_ && before != ' ' && before != ',') {
                copy(c, output);  // a type suffix such as X!
            } else if (!statementBegun_) {
                statementBegun_ = true;  // a definition: dropped with its label
                skipping_ = true;
                ++position_;
            } else {
                collecting_ = true;  // a reference; the "!" is its first character
                lineStarted_ = true;
                label_ = BlankLabel();
                labelLength_ = 0;
            }
        } else {
            if (c != ' ') statementBegun_ = true;
            copy(c, output);
            if (c == '\n') return;
        }
    }
    // A line cut at the full buffer drops the rest of its source line, the
    // rest of a label in it included.
    if (output.full()) {
        collecting_ = false;
        skipping_ = false;
    }
}

void Substitution::labelRules(const SourceLine& line, OutputLine& output) {
    const std::uint8_t c = line.bytes[position_];
    if (IsLabelTerminator(c)) {
        if (skipping_) {
            skipping_ = false;
            if (c == ' ') ++position_;
        } else {
            lookUp(output);  // the terminator is handled next as an ordinary byte
        }
    } else if (skipping_) {
        ++position_;
    } else if (labelLength_ == labelLength) {
        state_.truncation = true;
        skipping_ = true;
        lookUp(output);
    } else {
        label_[labelLength_++] = c;
        ++position_;
    }
}

void Substitution::lookUp(OutputLine& output) {
    collecting_ = false;
    const std::size_t count = state_.labelCount < labelTableSize ? state_.labelCount : labelTableSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (table_[i].label == label_) {
            output.append(LineNumberDigits(static_cast<std::uint16_t>(table_[i].lineIndex * 10)));
            ++state_.substitutionCount;
            return;
        }
    }
    if (!state_.undefinedShown) {
        console_.write(lineEnd);
        state_.undefinedShown = true;
    }
    ShowMessage(console_, Message::undefinedLabel,
                std::string_view(reinterpret_cast<const char*>(label_.data()), label_.size()));
    output.append('0');
}

}  // namespace

void SubstitutionPass(const SourceImage& image, const LabelTable& table, RunState& state,
                      platform::FcbFile& output, platform::Console& console) {
    LineReader reader;
    SourceLine line;
    OutputLine out;
    Substitution substitution(table, state, console);
    std::uint16_t lineNumber = 0;

    for (;;) {
        out.clear();
        if (!NextLine(image, reader, line)) {
            out.append(endOfFileByte);
        } else {
            lineNumber = static_cast<std::uint16_t>(lineNumber + 10);
            out.append(LineNumberDigits(lineNumber));
            out.append(' ');
            substitution.scanLine(line, out);
        }
        if (output.writeBlock(out.bytes()) != 0) {
            ShowMessage(console, Message::diskFull);
            state.writeFailure = true;
        }
        substitution.endStatement();
        if (reader.endOfText || state.writeFailure) return;
    }
}

}  // namespace tagn
