// The scanner walks each line a character at a time. It does not parse
// statements: a few characters and a few reserved words change its state,
// every other character only ends the symbol being collected.
#include "symtally/engine/source_scanner.h"

#include <algorithm>
#include <cstdint>

#include "devices/text_file.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reserved words after which digits form line references.
bool leadsToLineNumber(std::string_view word) {
    return word == "GOTO" || word == "GOSUB" || word == "THEN" || word == "ELSE" || word == "RESUME";
}
// Reserved words after which BASIC stores line numbers that it looks up
// when the statement runs, apart from those above.
bool namesLines(std::string_view word) { return word == "RESTORE" || word == "RUN" || word == "RETURN"; }
bool isNameCharacter(char c) { return isCapital(c) || isDigit(c) || c == '.'; }

}  // namespace

std::string lineProgressText(LineStage stage, double lineNumber) {
    return (stage == LineStage::reading ? "  Reading Line No. " : "  Processing Line No. ") + textOfNumber(lineNumber);
}

SourceScanner::SourceScanner(EngineHost& host, EngineState& e) : host_(host), e_(e) {
    // The search for letter c starts at its `letterStart` and ends at the
    // first word of a greater first letter (at the latest the terminator);
    // of the words it passes, only those that begin with c can stand where
    // c does.
    const ReservedWordList& words = e_.words;
    std::size_t n = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const auto letter = static_cast<std::size_t>(c - 'A');
        candidatesFrom_[letter] = static_cast<std::int16_t>(n);
        for (int i = words.letterStart[letter];; ++i) {
            const std::string& w = words.word(i);
            if (w.empty() || w[0] != c) {
                if (!w.empty() && static_cast<unsigned char>(w[0]) > static_cast<unsigned char>(c)) break;
                continue;
            }
            if (n == candidates_.size()) break;  // cannot happen: each word is a candidate of one letter
            WordRole role = w == "DATA"            ? WordRole::data
                            : w == "REM"           ? WordRole::rem
                            : leadsToLineNumber(w) ? WordRole::lineReference
                            : namesLines(w)        ? WordRole::checkedReference
                            : w == "ERASE"         ? WordRole::erase
                                                   : WordRole::plain;
            candidates_[n++] = Candidate{w, role, w.back() == '('};
        }
    }
    candidatesFrom_[26] = static_cast<std::int16_t>(n);
}

namespace {

// The end of a line's number: the first blank or tab, which goes with it.
std::size_t lineNumberEnd(const std::string& line) {
    const std::size_t end = line.find_first_of(" \t");
    return end == std::string::npos ? 0 : end + 1;  // from 1; 0 when none
}

// The number of the text up to the first blank or tab of a line: the
// digits of an ordinary line number are read at once, anything else as a
// number text.
float lineNumberOf(std::string_view head) {
    if (!head.empty() && head.size() <= 8 && (head.back() == ' ' || head.back() == '\t')) {
        std::uint32_t value = 0;
        std::size_t i = 0;
        for (; i + 1 < head.size() && isDigit(head[i]); ++i) value = value * 10 + static_cast<std::uint32_t>(head[i] - '0');
        if (i > 0 && i + 1 == head.size()) return static_cast<float>(value);
    }
    return numberOfText(head);
}

}  // namespace

void SourceScanner::scan(ProgramReader& source, const std::string& beginningLineText,
                         const std::string& endingLineText) {
    const float beginning = numberOfText(beginningLineText);
    const float ending = numberOfText(endingLineText);
    pendingSymbol_.clear();

    while (!source.atEnd()) {
        host_.stopCheck();
        int code = source.readLine(line_, maxSourceLine);
        if (code != platform::fileError::none) {
            host_.failure(code, place::readSource);
            break;
        }
        ++e_.linesRead;

        // The line number is whatever number stands before the first blank
        // or tab.
        const std::size_t b = lineNumberEnd(line_);
        const float number = b == 0 ? 0.0f : lineNumberOf(std::string_view(line_).substr(0, b));

        const bool numbered = b > 0 && isDigit(line_[0]);
        if (number < beginning) {
            e_.scanned.noteLine(number, numbered);
            host_.lineProgress(LineStage::reading, number);
            continue;
        }
        if (number > ending) {
            e_.scanned.noteLine(number, numbered);
            if (e_.checkJumps) readRemainingLines(source);
            break;
        }
        e_.scanned.note(number, numbered);
        host_.lineProgress(LineStage::processing, number);

        // A line whose statement is REM or ' is a comment as a whole. To
        // BASIC, a name that begins with REM (REMARK) is no remark, and the
        // check still finds the jumps of the line.
        lineNumber_ = number;
        if (b < line_.size() && line_[b] == '\'') continue;
        if (line_.compare(b, 3, "REM") == 0) {
            if (e_.checkJumps && b + 3 < line_.size() && isNameCharacter(line_[b + 3])) {
                listing_ = false;
                scanCurrentLine(b);
                listing_ = true;
            }
            continue;
        }
        scanCurrentLine(b);
    }
    host_.progressEnd();
}

void SourceScanner::readRemainingLines(ProgramReader& source) {
    // The check knows every line of the program: the lines after the range
    // are read for their numbers only (they are not counted as read).
    std::string line;
    while (!source.atEnd()) {
        host_.stopCheck();
        const int code = source.readLine(line, maxSourceLine);
        if (code != platform::fileError::none) {
            host_.failure(code, place::readSource);
            return;
        }
        const std::size_t b = lineNumberEnd(line);
        e_.scanned.noteLine(b == 0 ? 0.0f : lineNumberOf(std::string_view(line).substr(0, b)), b > 0 && isDigit(line[0]));
    }
}

void SourceScanner::scanLine(const std::string& line, float lineNumber) {
    line_ = line;
    lineNumber_ = lineNumber;
    scanCurrentLine(lineNumberEnd(line_));
}

void SourceScanner::scanCurrentLine(std::size_t b) {
    lineRefMode_ = false;
    arrayMark_ = {};
    pendingSymbol_.clear();
    cell_ = referenceCellOf(lineNumber_);
    position_ = b;
    targetMode_ = false;
    targetDigits_.clear();
    characterLoop();
    recordTarget();
}

void SourceScanner::recordTarget() {
    if (targetDigits_.empty()) return;
    long target = 0;
    for (char d : targetDigits_) target = std::min(target * 10 + (d - '0'), 999'999'999L);
    targetDigits_.clear();
    if (target == 0 && zeroNamesNoLine_) return;
    e_.scanned.jumps.push_back(JumpReference{target, lineNumber_});
}

bool SourceScanner::afterOnError(std::size_t at) const {
    // Back over blanks from `at`: ERROR, blanks, then ON at a word's start.
    auto wordBefore = [this](std::size_t& i, std::string_view word) {
        while (i > 0 && line_[i - 1] == ' ') --i;
        if (i < word.size() || line_.compare(i - word.size(), word.size(), word) != 0) return false;
        i -= word.size();
        return true;
    };
    std::size_t i = at;
    return wordBefore(i, "ERROR") && wordBefore(i, "ON") && (i == 0 || !isNameCharacter(line_[i - 1]));
}

void SourceScanner::characterLoop() {
    const char* const text = line_.data();
    const std::size_t size = line_.size();
    for (;;) {
        ++position_;
        if (position_ > size) {
            recordPending();
            return;
        }
        const char c = text[position_ - 1];

        if (isCapital(c)) {
            if (!wordRule(c)) return;
            continue;
        }
        if (isDigit(c)) {
            // Digits of a constant are skipped; they belong to a symbol that
            // is open, or to a line reference after GOTO and the like.
            if (!pendingSymbol_.empty() || lineRefMode_) pendingSymbol_ += c;
            if (targetMode_) targetDigits_ += c;
            continue;
        }
        if (c == ' ') continue;  // a blank does not end a symbol
        if (targetMode_ && c != '\t') {
            // A jump's number ends here; after a comma another may follow
            // (ON X GOTO 10,20). BASIC reads a tab as a blank.
            recordTarget();
            targetMode_ = c == ',';
        }
        if (c == '\'') {         // the rest of the line is a comment
            recordPending();
            return;
        }

        if (c != ',') lineRefMode_ = false;
        switch (c) {
        case '"': {
            // Nothing inside a string literal is recorded; an unclosed one
            // ends the line.
            recordPending();
            std::size_t close = line_.find('"', position_);
            if (close == std::string::npos) return;
            position_ = close + 1;
            break;
        }
        case '\\':
            recordPending();
            return;
        case '&':
            // &H1F, &O17: the token is collected and thrown away.
            recordPending();
            pendingSymbol_.assign(1, '&');
            break;
        case '$':
        case '!':
        case '%':
        case '#':
            if (!pendingSymbol_.empty()) pendingSymbol_ += c;  // the type suffix stays with its name
            break;
        default:
            if (c == '(' && !pendingSymbol_.empty()) pendingSymbol_ += '(';
            recordPending();
            if (c != ',') arrayMark_ = {};
            break;
        }
    }
}

bool SourceScanner::wordRule(char c) {
    lineRefMode_ = false;
    if (targetMode_) {
        recordTarget();
        targetMode_ = false;
    }
    const std::size_t at = position_ - 1;  // where c stands
    const std::string_view rest = std::string_view(line_).substr(at);
    const auto letter = static_cast<std::size_t>(c - 'A');
    // The first word of the list that stands here decides. Every candidate
    // begins with c; most differ in their second letter.
    for (auto k = static_cast<std::size_t>(candidatesFrom_[letter]); k < static_cast<std::size_t>(candidatesFrom_[letter + 1]); ++k) {
        const Candidate& w = candidates_[k];
        if (w.word.size() > rest.size()) continue;
        std::size_t same = 1;
        while (same < w.word.size() && rest[same] == w.word[same]) ++same;
        if (same < w.word.size()) continue;
        if (!w.endsWithParenthesis) {
            const std::size_t after = w.word.size();
            if (after < rest.size() && (isDigit(rest[after]) || isCapital(rest[after]))) break;  // TO in TOTAL
        }
        return reservedWord(w);
    }
    nameRule(c);
    return true;
}

bool SourceScanner::reservedWord(const Candidate& word) {
    recordPending();
    switch (word.role) {
    case WordRole::data: {
        // The data items are skipped up to the next statement: the next
        // colon outside a string literal (a quoted item may hold one).
        bool quoted = false;
        for (std::size_t at = position_ - 1; at < line_.size(); ++at) {
            if (line_[at] == '"') quoted = !quoted;
            if (line_[at] == ':' && !quoted) {
                position_ = at + 1;
                return true;
            }
        }
        return false;
    }
    case WordRole::rem:
        return false;
    case WordRole::lineReference:
        lineRefMode_ = true;
        targetMode_ = e_.checkJumps;
        zeroNamesNoLine_ = word.word == "RESUME" || (word.word == "GOTO" && afterOnError(position_ - 1));
        break;
    case WordRole::checkedReference:
        targetMode_ = e_.checkJumps;
        zeroNamesNoLine_ = false;
        break;
    default:
        break;
    }
    arrayMark_ = word.role == WordRole::erase ? "(" : "";
    position_ += word.word.size() - 1;
    return true;
}

void SourceScanner::nameRule(char) {
    // The letter at the position and the letters and digits that follow it,
    // at most maxNameTail of them.
    const std::size_t from = position_;
    const std::size_t limit = std::min(line_.size(), from + maxNameTail);
    std::size_t end = from;
    while (end < limit && (isDigit(line_[end]) || isCapital(line_[end]))) ++end;
    pendingSymbol_.append(line_, from - 1, end - from + 1);
    position_ = end;
}

void SourceScanner::recordPending() {
    if (pendingSymbol_.empty()) return;
    if (!listing_) {  // a line scanned for the check only
        pendingSymbol_.clear();
        return;
    }
    std::string_view key;
    char padded[5];
    const auto first = static_cast<unsigned char>(pendingSymbol_[0]);
    if (first >= 'A') {
        // It begins with a letter (compared as text, not less than "A").
        if (!arrayMark_.empty()) pendingSymbol_ += arrayMark_;
        key = pendingSymbol_;
    } else if (first >= '0') {
        // A line number: the last 5 characters of four blanks and the digits.
        const std::size_t n = pendingSymbol_.size();
        const std::size_t digits = std::min<std::size_t>(n, sizeof padded);
        std::fill(padded, padded + sizeof padded - digits, ' ');
        pendingSymbol_.copy(padded + sizeof padded - digits, digits, n - digits);
        key = std::string_view(padded, sizeof padded);
    }
    // Anything else began with "&" and is thrown away.
    if (!key.empty()) {
        if (recordedKeys) recordedKeys->emplace_back(key);
        int code = addReference(e_.table, key, cell_);
        if (code != 0) host_.failure(code, place::addReference);
    }
    pendingSymbol_.clear();
}

}  // namespace symtally
