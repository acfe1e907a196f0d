#include "tagn/substitution_pass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/number_forms.h"
#include "tagn/output_blocks.h"
#include "tagn/problems.h"

namespace tagn {

namespace {

// The scan of one source line, with its flags.
class Substitution {
public:
    Substitution(const SourceImage& image, const LabelTable& table, RunState& state, platform::Console& console,
                 OutputBlocks& output)
        : image_(image), table_(table), state_(state), console_(console), output_(output) {}

    // Puts the output of one source line, without its line end. False when
    // an earlier line could not be written: the pass is over.
    bool scanLine(const SourceLine& line);

private:
    void copy(std::uint8_t c) {
        output_.put(c);
        lineStarted_ = true;
        ++position_;
    }
    bool labelRules(std::uint8_t c);
    bool lookUp();
    // Before anything is shown about this line: the lines before it go to
    // the file first, so that a diskette that fills up stops the pass where
    // a write of each line by itself would have stopped it.
    bool settle() {
        output_.flush();
        return output_.earlierLinesWritten();
    }

    const SourceImage& image_;
    const LabelTable& table_;
    RunState& state_;
    platform::Console& console_;
    OutputBlocks& output_;
    const SourceLine* line_ = nullptr;

    std::size_t position_ = 0;  // scan position in the current source line
    bool statementBegun_ = false;
    bool lineStarted_ = false;
    bool inString_ = false;
    bool collecting_ = false;
    bool skipping_ = false;
    LabelField label_ = BlankLabel();
    std::size_t labelLength_ = 0;
    std::size_t labelStart_ = 0;  // where the reference being collected began
};

bool Substitution::scanLine(const SourceLine& line) {
    line_ = &line;
    statementBegun_ = false;
    lineStarted_ = false;
    inString_ = false;
    collecting_ = false;
    skipping_ = false;
    position_ = 0;
    while (position_ < line.length) {
        const std::uint8_t c = SourceByte(image_, line.start + position_);
        if (collecting_ || skipping_) {
            if (!labelRules(c)) return false;
        } else if (c == '"') {
            statementBegun_ = true;
            inString_ = !inString_;
            copy(c);
        } else if (inString_) {
            copy(c);
        } else if (c == '!') {
            const std::uint8_t before = position_ > 0 ? SourceByte(image_, line.start + position_ - 1) : ' ';
            if (lineStarted_ && before != ' ' && before != ',') {
                copy(c);  // a type suffix such as X!
            } else if (!statementBegun_) {
                statementBegun_ = true;  // a definition: dropped with its label
                skipping_ = true;
                ++position_;
            } else {
                collecting_ = true;  // a reference; the "!" is its first character
                lineStarted_ = true;
                label_ = BlankLabel();
                labelLength_ = 0;
                labelStart_ = position_;
            }
        } else {
            if (c != ' ') statementBegun_ = true;
            copy(c);
        }
    }
    // The line end ends a label as a terminator does.
    skipping_ = false;
    return !collecting_ || lookUp();
}

bool Substitution::labelRules(std::uint8_t c) {
    if (IsLabelTerminator(c)) {
        if (skipping_) {
            skipping_ = false;
            if (c == ' ') ++position_;
            return true;
        }
        return lookUp();  // the terminator is handled next as an ordinary byte
    }
    if (skipping_) {
        ++position_;
        return true;
    }
    if (labelLength_ == labelLength) {
        if (!settle()) return false;
        state_.truncation = true;
        skipping_ = true;
        std::size_t end = position_;
        while (end < line_->length && !IsLabelTerminator(SourceByte(image_, line_->start + end))) ++end;
        ReportProblem(console_, state_, line_->fileLine,
                      "label " +
                          std::string(reinterpret_cast<const char*>(&image_[line_->start + labelStart_]),
                                      end - labelStart_) +
                          " cut to 16 characters: " + std::string(LabelText(label_.data(), labelLength_)),
                      Problem::fault);
        return lookUp();
    }
    label_[labelLength_++] = c;
    ++position_;
    return true;
}

bool Substitution::lookUp() {
    collecting_ = false;
    const std::size_t count = state_.labelCount < labelTableSize ? state_.labelCount : labelTableSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (table_[i].label == label_) {
            output_.put(LineNumberDigits(state_.numbering.lineNumber(table_[i].lineIndex)));
            ++state_.substitutionCount;
            return true;
        }
    }
    if (!settle()) return false;
    if (!state_.undefinedShown) {
        console_.write(lineEnd);
        state_.undefinedShown = true;
    }
    ShowMessage(console_, Message::undefinedLabel,
                std::string_view(reinterpret_cast<const char*>(label_.data()), label_.size()));
    ReportProblem(console_, state_, line_->fileLine,
                  "label " + std::string(LabelText(label_.data(), labelLength_)) + " not defined, 0 substituted",
                  Problem::fault, true);
    output_.put('0');
    return true;
}

}  // namespace

std::string SubstitutionPass(const SourceImage& image, const LabelTable& table, RunState& state,
                             platform::FcbFile& output, platform::Console& console) {
    LineReader reader;
    SourceLine line;
    OutputBlocks out(output);
    Substitution substitution(image, table, state, console, out);
    std::size_t lineIndex = 0;

    bool going = true;
    while (going && NextLine(image, reader, line)) {
        const std::uint32_t number = state.numbering.lineNumber(++lineIndex);
        const std::uint64_t lineStart = out.total();
        out.put(LineNumberDigits(static_cast<std::uint16_t>(number)));
        out.put(' ');
        going = substitution.scanLine(line);
        if (!going) break;
        const std::uint64_t characters = out.total() - lineStart;
        out.endLine(state.substitutionCount);
        going = out.earlierLinesWritten();
        if (going && characters > maxBasicLineCharacters)
            ReportProblem(console, state, line.fileLine,
                          "line " + std::to_string(number) + " is " + std::to_string(characters) +
                              " characters long, more than BASIC loads (" +
                              std::to_string(maxBasicLineCharacters) + ")",
                          Problem::fault);
    }
    if (going) {
        out.put(endOfFileByte);
        out.flush();
    }
    if (!out.failed()) return {};
    ShowMessage(console, output.fault() == platform::FileFault::full ? Message::diskFull : Message::writeError);
    state.writeFailure = true;
    state.substitutionCount = out.substitutionsWritten();
    return out.failure();
}

}  // namespace tagn
