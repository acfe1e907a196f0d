// The scanner walks each line a character at a time. It does not parse
// statements: a few characters and a few reserved words change its state,
// every other character only ends the symbol being collected.
#include "symtally/engine/source_scanner.h"

#include <cstdint>

#include "platform/text_file.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reserved words after which digits form line references.
bool leadsToLineNumber(const std::string& word) {
    return word == "GOTO" || word == "GOSUB" || word == "THEN" || word == "ELSE" || word == "RESUME";
}

}  // namespace

namespace {

// The number of the text before the first blank of a line: the digits of
// an ordinary line number are read at once, anything else as a number text.
float lineNumberOf(std::string_view head) {
    if (!head.empty() && head.size() <= 8 && head.back() == ' ') {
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
    const bool showing = host_.showsProgress();
    pendingSymbol_.clear();

    while (!source.atEnd()) {
        host_.stopCheck();
        int code = source.readLine(line_, maxSourceLine);
        if (code != platform::fileError::none) {
            host_.failure(code, place::readSource);
            return;
        }
        ++e_.linesRead;

        // The line number is whatever number stands before the first blank.
        std::size_t blank = line_.find(' ');
        std::size_t b = blank == std::string::npos ? 0 : blank + 1;  // from 1; 0 when none
        float number = b == 0 ? 0.0f : lineNumberOf(std::string_view(line_).substr(0, b));

        if (number < beginning) {
            if (showing) host_.progress("  Reading Line No. " + textOfNumber(number));
            continue;
        }
        if (number > ending) return;
        e_.scanned.note(number);
        if (showing) host_.progress("  Processing Line No. " + textOfNumber(number));

        // A line whose statement is REM or ' is a comment as a whole.
        if (line_.compare(b, 3, "REM") == 0 || (b < line_.size() && line_[b] == '\'')) continue;
        lineNumber_ = number;
        scanCurrentLine(b);
    }
}

void SourceScanner::scanLine(const std::string& line, float lineNumber) {
    line_ = line;
    lineNumber_ = lineNumber;
    std::size_t blank = line_.find(' ');
    scanCurrentLine(blank == std::string::npos ? 0 : blank + 1);
}

void SourceScanner::scanCurrentLine(std::size_t b) {
    lineRefMode_ = false;
    arrayMark_.clear();
    pendingSymbol_.clear();
    position_ = b;
    characterLoop();
}

void SourceScanner::characterLoop() {
    for (;;) {
        ++position_;
        if (position_ > line_.size()) {
            recordPending();
            return;
        }
        const char c = line_[position_ - 1];

        if (c == '\'') {  // the rest of the line is a comment
            recordPending();
            return;
        }
        if (isCapital(c)) {
            if (!wordRule(c)) return;
            continue;
        }
        if (isDigit(c)) {
            // Digits of a constant are skipped; they belong to a symbol that
            // is open, or to a line reference after GOTO and the like.
            if (!pendingSymbol_.empty() || lineRefMode_) pendingSymbol_ += c;
            continue;
        }
        if (c == ' ') continue;  // a blank does not end a symbol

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
            pendingSymbol_ = "&";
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
            if (c != ',') arrayMark_.clear();
            break;
        }
    }
}

bool SourceScanner::wordRule(char c) {
    lineRefMode_ = false;
    const ReservedWordList& words = e_.words;
    for (int i = words.letterStart[static_cast<std::size_t>(c - 'A')];; ++i) {
        const std::string& w = words.word(i);
        if (w.empty()) continue;
        // The words of one letter stand together; a greater first letter
        // (at the latest the terminator "\") ends the search.
        if (static_cast<unsigned char>(w[0]) > static_cast<unsigned char>(c)) break;
        if (line_.compare(position_ - 1, w.size(), w) != 0) continue;

        if (w.back() == '(') return reservedWord(w);
        std::size_t after = position_ - 1 + w.size();
        if (after < line_.size() && (isDigit(line_[after]) || isCapital(line_[after]))) break;  // TO in TOTAL
        return reservedWord(w);
    }
    nameRule(c);
    return true;
}

bool SourceScanner::reservedWord(const std::string& word) {
    recordPending();
    if (word == "DATA") {
        // The data items are skipped up to the next statement.
        std::size_t colon = line_.find(':', position_ - 1);
        if (colon == std::string::npos) return false;
        position_ = colon + 1;
        return true;
    }
    if (word == "REM") return false;
    if (leadsToLineNumber(word)) lineRefMode_ = true;
    arrayMark_ = word == "ERASE" ? "(" : "";
    position_ += word.size() - 1;
    return true;
}

void SourceScanner::nameRule(char c) {
    pendingSymbol_ += c;
    for (int taken = 0; taken < maxNameTail && position_ < line_.size(); ++taken) {
        char next = line_[position_];
        if (!isDigit(next) && !isCapital(next)) break;
        pendingSymbol_ += next;
        ++position_;
    }
}

void SourceScanner::recordPending() {
    if (pendingSymbol_.empty()) return;
    std::string key;
    if (pendingSymbol_ >= "A") {
        key = pendingSymbol_ + arrayMark_;
    } else if (pendingSymbol_ >= "0") {
        std::string padded = "    " + pendingSymbol_;
        key = padded.substr(padded.size() - 5);
    }
    // Anything else began with "&" and is thrown away.
    if (!key.empty()) {
        if (recordedKeys) recordedKeys->push_back(key);
        int code = addReference(e_.table, key, lineNumber_);
        if (code != 0) host_.failure(code, place::addReference);
    }
    pendingSymbol_.clear();
}

}  // namespace symtally
