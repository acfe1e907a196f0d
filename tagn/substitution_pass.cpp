#include "tagn/substitution_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tagn/byte_search.h"
#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/number_forms.h"
#include "tagn/output_blocks.h"
#include "tagn/problems.h"

namespace tagn {

namespace {

// The line-number digits of `number`, put straight into the output.
void PutNumber(OutputBlocks& output, std::uint32_t number) {
    std::uint8_t digits[10];
    std::size_t first = sizeof digits;
    do {
        digits[--first] = static_cast<std::uint8_t>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    output.putSource(digits + first, sizeof digits - first);
}

// An index over the label table for the look-ups: each label field leads to
// the first entry that holds it, as a search from the first entry finds it.
class LabelIndex {
public:
    LabelIndex(const LabelTable& table, std::size_t count) : table_(table), count_(count) {
        slots_.fill(empty);
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t slot = hash(table[i].label);
            while (slots_[slot] != empty && table[slots_[slot]].label != table[i].label) slot = (slot + 1) % slotCount;
            if (slots_[slot] == empty) slots_[slot] = static_cast<std::uint16_t>(i);
        }
    }
    // The entry that holds `label`, or nothing.
    const LabelEntry* find(const LabelField& label) const {
        for (std::size_t slot = hash(label); slots_[slot] != empty; slot = (slot + 1) % slotCount)
            if (table_[slots_[slot]].label == label) return &table_[slots_[slot]];
        return nullptr;
    }

    // The first entry whose label equals `label` but for the case of its
    // letters, or nothing.
    const LabelEntry* differingInCase(const LabelField& label) const {
        auto upper = [](std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; };
        for (std::size_t i = 0; i < count_; ++i)
            if (std::equal(label.begin(), label.end(), table_[i].label.begin(),
                           [&](std::uint8_t a, std::uint8_t b) { return upper(a) == upper(b); }))
                return &table_[i];
        return nullptr;
    }

private:
    static constexpr std::size_t slotCount = 2 * labelTableSize;
    static constexpr std::uint16_t empty = 0xFFFF;
    static std::size_t hash(const LabelField& label) {
        std::uint64_t front, back;
        std::memcpy(&front, label.data(), sizeof front);
        std::memcpy(&back, label.data() + sizeof front, sizeof back);
        const std::uint64_t h = (front * 0x9E3779B97F4A7C15ull) ^ (back * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>((h ^ (h >> 29)) % slotCount);
    }
    const LabelTable& table_;
    std::size_t count_;
    std::array<std::uint16_t, slotCount> slots_{};
};

// The scan of one source line, with its flags.
class Substitution {
public:
    Substitution(const SourceImage& image, const LabelTable& table, RunState& state, platform::Console& console,
                 OutputBlocks& output)
        : image_(image), index_(table, state.labelCount < labelTableSize ? state.labelCount : labelTableSize),
          state_(state), console_(console), output_(output) {}

    // Puts the output of one source line, without its line end. False when
    // an earlier line could not be written: the pass is over.
    bool scanLine(const SourceLine& line);
    // The first byte other than a blank that the line's output holds after
    // its number, or 0 when it holds nothing else.
    std::uint8_t firstContent() const { return firstContent_; }

private:
    void copy(std::uint8_t c) {
        output_.put(c);
        noteContent(&c, 1);
        lineStarted_ = true;
        ++position_;
    }
    // Notes the first byte other than a blank that the line's output holds.
    void noteContent(const std::uint8_t* from, std::size_t length) {
        for (std::size_t i = 0; firstContent_ == 0 && i < length; ++i)
            if (from[i] != ' ' && from[i] != '\t') firstContent_ = from[i];
    }
    // Copies the bytes from the scan position up to the first of `Stops`
    // (or the line end); they hold nothing else of interest to the scan.
    template <std::uint8_t... Stops>
    void copyRun(const SourceLine& line) {
        const std::uint8_t* from = image_.data() + line.start;
        const std::size_t end =
            static_cast<std::size_t>(FindFirstOf<Stops...>(from + position_ + 1, from + line.length) - from);
        output_.putSource(from + position_, end - position_);
        noteContent(from + position_, end - position_);
        lineStarted_ = true;
        position_ = end;
    }
    bool labelRules(std::uint8_t c);
    bool gluedReference();
    bool lookUp();
    // Before anything is shown about this line: the lines before it go to
    // the file first, so that a diskette that fills up stops the pass where
    // a write of each line by itself would have stopped it.
    bool settle() {
        output_.flush();
        return output_.earlierLinesWritten();
    }

    const SourceImage& image_;
    const LabelIndex index_;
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
    std::uint8_t firstContent_ = 0;
};

bool Substitution::scanLine(const SourceLine& line) {
    line_ = &line;
    statementBegun_ = false;
    lineStarted_ = false;
    inString_ = false;
    collecting_ = false;
    skipping_ = false;
    position_ = 0;
    firstContent_ = 0;
    while (position_ < line.length) {
        const std::uint8_t c = SourceByte(image_, line.start + position_);
        if (collecting_ || skipping_) {
            if (!labelRules(c)) return false;
        } else if (c == '"') {
            statementBegun_ = true;
            inString_ = !inString_;
            copy(c);
        } else if (inString_) {
            copyRun<'"'>(line);
        } else if (c == '!') {
            const std::uint8_t before = position_ > 0 ? SourceByte(image_, line.start + position_ - 1) : ' ';
            if (lineStarted_ && before != ' ' && before != ',') {
                if (!gluedReference()) return false;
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
            if (!statementBegun_)
                for (std::size_t i = position_; i < line.length && !statementBegun_; ++i) {
                    const std::uint8_t b = SourceByte(image_, line.start + i);
                    if (b == '"' || b == '!') break;
                    if (b != ' ') statementBegun_ = true;
                }
            copyRun<'"', '!'>(line);
        }
    }
    // The line end ends a label as a terminator does.
    skipping_ = false;
    return !collecting_ || lookUp();
}

// A "!" right after a word is copied as it stands, as the type suffix of a
// name. After a keyword that a line number follows, it was meant as a
// reference that BASIC then cannot read: that is reported (outside strings
// and remarks). False when an earlier line could not be written.
bool Substitution::gluedReference() {
    static constexpr std::string_view keywords[] = {"THEN", "ELSE", "GOSUB", "GOTO", "RESTORE", "RESUME", "RUN"};
    const std::uint8_t* text = image_.data() + line_->start;
    auto letter = [](std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    auto upper = [](std::uint8_t c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    std::size_t word = position_;
    while (word > 0 && letter(text[word - 1])) --word;
    std::string_view found;
    for (std::string_view keyword : keywords)
        if (position_ - word == keyword.size() && std::equal(keyword.begin(), keyword.end(), text + word,
                                                             [&](char k, std::uint8_t c) { return k == upper(c); }))
            found = keyword;
    if (found.empty()) return true;
    // The label that follows; nothing that could be one, nothing to report.
    std::size_t end = position_ + 1;
    while (end < line_->length && !IsLabelTerminator(SourceByte(image_, line_->start + end))) ++end;
    if (end == position_ + 1) return true;
    // In a remark it is only text.
    bool quoted = false;
    for (std::size_t i = 0; i < word; ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (text[i] == '\'') return true;
        if (i + 3 <= word && (i == 0 || !letter(text[i - 1])) && upper(text[i]) == 'R' && upper(text[i + 1]) == 'E' &&
            upper(text[i + 2]) == 'M')
            return true;
    }
    if (!settle()) return false;
    ReportProblem(console_, state_, line_->fileLine,
                  "label reference " + std::string(reinterpret_cast<const char*>(text + position_), end - position_) +
                      " right after " + std::string(reinterpret_cast<const char*>(text + word), position_ - word) +
                      " is not replaced (put a blank before it)",
                  Problem::fault);
    return true;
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
    if (const LabelEntry* entry = index_.find(label_)) {
        PutNumber(output_, state_.numbering.lineNumber(entry->lineIndex));
        if (firstContent_ == 0) firstContent_ = '0';
        ++state_.substitutionCount;
        return true;
    }
    if (!settle()) return false;
    if (!state_.undefinedShown) {
        console_.write(lineEnd);
        state_.undefinedShown = true;
    }
    ShowMessage(console_, Message::undefinedLabel,
                std::string_view(reinterpret_cast<const char*>(label_.data()), label_.size()));
    std::string problem =
        "label " + std::string(LabelText(label_.data(), labelLength_)) + " not defined, 0 substituted";
    // Labels differ in case; one that differs in nothing else is most
    // likely the one meant.
    if (const LabelEntry* near = index_.differingInCase(label_))
        problem += " (did you mean " + std::string(LabelText(near->label.data(), labelLength)) + "?)";
    ReportProblem(console_, state_, line_->fileLine, problem, Problem::fault, true);
    output_.put('0');
    if (firstContent_ == 0) firstContent_ = '0';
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
        PutNumber(out, number);
        out.put(' ');
        going = substitution.scanLine(line);
        if (!going) break;
        // A number alone would delete the line in BASIC, and every jump to
        // it would fail: the line gets a statement that does nothing.
        if (substitution.firstContent() == 0) out.put(emptyLineStatement);
        const std::uint64_t characters = out.total() - lineStart;
        out.endLine(state.substitutionCount);
        going = out.earlierLinesWritten();
        if (going && characters > maxBasicLineCharacters)
            ReportProblem(console, state, line.fileLine,
                          "line " + std::to_string(number) + " is " + std::to_string(characters) +
                              " characters long, more than BASIC loads (" +
                              std::to_string(maxBasicLineCharacters) + ")",
                          Problem::fault);
        // BASIC reads the digits of a line's number across blanks.
        if (going && substitution.firstContent() >= '0' && substitution.firstContent() <= '9')
            ReportProblem(console, state, line.fileLine,
                          "line " + std::to_string(number) +
                              " begins with a number, which BASIC would read as part of the line number",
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
