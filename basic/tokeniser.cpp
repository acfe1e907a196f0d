// Tokenising lines of BASIC text as BASIC stores them.
#include "basic/tokeniser.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "basic/tokenized_program.h"

namespace basic {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameCharacter(char c) { return isLetter(c) || isDigit(c) || c == '.'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isSeparator(char c) { return c == '\x1c' || c == '\x1d' || c == '\x1f'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char lineNumberToken = 0x0E;
constexpr char hexToken = 0x0C;
constexpr char octalToken = 0x0B;
constexpr char byteToken = 0x0F;
constexpr char integerToken = 0x1C;
constexpr char singleToken = 0x1D;
constexpr char doubleToken = 0x1F;
constexpr char firstDigitToken = 0x11;
constexpr std::string_view remTail = "\x3a\x8f\xd9";  // ' is held as :REM'

// Keyword texts and their tokens, from the lister's table.
class KeywordIndex {
public:
    KeywordIndex() {
        for (int prefix : {0, 0xFD, 0xFE, 0xFF})
            for (int code = 0x80; code < 0x100; ++code) {
                const std::string_view keyword =
                    keywordOfToken(static_cast<unsigned char>(prefix), static_cast<unsigned char>(code));
                if (keyword.empty()) continue;
                std::string token;
                if (prefix != 0) token += static_cast<char>(prefix);
                token += static_cast<char>(code);
                tokens_.emplace(std::string(keyword), token);
            }
    }
    const std::string* find(const std::string& keyword) const {
        const auto found = tokens_.find(keyword);
        return found == tokens_.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<std::string, std::string> tokens_;
};

const KeywordIndex& keywords() {
    static const KeywordIndex index;
    return index;
}

// The keywords after which a number is a line number.
bool takesLineNumbers(const std::string& word) {
    static constexpr std::array<std::string_view, 15> words = {
        "GOTO", "THEN", "ELSE", "GOSUB", "LIST", "RENUM", "EDIT", "LLIST",
        "DELETE", "RUN", "RESUME", "AUTO", "ERL", "RESTORE", "RETURN",
    };
    for (std::string_view w : words)
        if (word == w) return true;
    return false;
}

// ---- Number constants -------------------------------------------------------

// A whole number of any size, for the digits of a decimal constant.
class Digits {
public:
    void append(int digit) {
        std::uint64_t carry = static_cast<std::uint64_t>(digit);
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t v = std::uint64_t{limb} * 10 + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    bool zero() const { return limbs_.empty(); }
    int bits() const {
        if (limbs_.empty()) return 0;
        int b = 32 * static_cast<int>(limbs_.size() - 1);
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++b;
        return b;
    }
    // The value shifted right by `shift` bits (rounding down), at most 64 bits wide.
    std::uint64_t shiftedRight(int shift) const {
        std::uint64_t v = 0;
        for (int bit = 63; bit >= 0; --bit) {
            const int from = bit + shift;
            const std::size_t limb = static_cast<std::size_t>(from) / 32;
            if (from >= 0 && limb < limbs_.size() && (limbs_[limb] >> (from % 32) & 1)) v |= std::uint64_t{1} << bit;
        }
        return v;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

using Wide = unsigned __int128;

// Microsoft's binary floating-point format, single (3 mantissa bytes) or
// double (7), and the working form in which BASIC scales a constant by
// powers of ten: the mantissa with its leading 1 at the top of a word and a
// guard byte below it, and the exponent as stored.
struct FloatFormat {
    int mantissaBytes;
    int bias() const { return 128 + 8 * mantissaBytes; }
    Wide top() const { return Wide{1} << (8 * mantissaBytes + 7); }       // the leading 1
    Wide limit() const { return top() * 2; }
    Wide positiveMask() const { return (Wide{1} << (8 * mantissaBytes - 1)) - 1; }
    Wide mask() const { return (Wide{1} << (8 * mantissaBytes)) - 1; }
};

struct Working {
    int exponent;
    Wide mantissa;
};

// The stored bytes of a value: mantissa low byte first, then the exponent.
std::string storedBytes(const FloatFormat& f, Wide mantissa, int exponent) {
    std::string bytes;
    for (int i = 0; i < f.mantissaBytes; ++i) bytes += static_cast<char>(static_cast<unsigned>(mantissa >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(exponent);
    return bytes;
}

std::string largest(const FloatFormat& f) { return storedBytes(f, f.positiveMask(), 0xFF); }

// The working form of a whole number: its leading bits, cut (not rounded)
// to the format's precision.
Working workingOf(const FloatFormat& f, const Digits& n) {
    if (n.zero()) return {0, f.top()};
    const int width = 8 * f.mantissaBytes;
    const int shift = n.bits() - width;
    const Wide mantissa = n.shiftedRight(shift);
    const int exponent = f.bias() + shift;
    if (exponent <= 0) return {0, f.top()};
    return {exponent, ((mantissa & f.positiveMask()) << 8) | f.top()};
}

Working add(const FloatFormat& f, Working small, Working large) {
    // Only sums of like signs arise here.
    const int shift = large.exponent - small.exponent;
    const bool exact = (small.mantissa & ((Wide{1} << shift) - 1)) == 0;
    Working sum{large.exponent, (small.mantissa >> shift) + large.mantissa};
    if (sum.mantissa >= f.limit()) {
        ++sum.exponent;
        sum.mantissa >>= 1;
    }
    if (!exact) sum.mantissa |= 1;
    return sum;
}

Working timesTen(const FloatFormat& f, Working w) {  // 10x = 2x + 8x
    return add(f, {w.exponent + 1, w.mantissa}, {w.exponent + 3, w.mantissa});
}

Working dividedByTen(const FloatFormat& f, Working w) {
    Wide divisor = (Wide{0x20} << (8 * f.mantissaBytes)) | f.top();  // ten: 0.101b x 2^4
    const int tenExponent = 0x84;
    Working q{w.exponent - (tenExponent - f.bias() - 8) + 1, 0};
    Wide rest = w.mantissa;
    while (divisor > 0) {
        q.mantissa <<= 1;
        --q.exponent;
        if (rest > divisor) {
            rest -= divisor;
            q.mantissa += 1;
        }
        divisor >>= 1;
    }
    while (q.mantissa < f.top()) {
        --q.exponent;
        q.mantissa <<= 1;
    }
    return q;
}

// Rounds the working form to the stored bytes (halves to even).
std::string stored(const FloatFormat& f, Working w) {
    if (w.mantissa == 0 || w.exponent <= 0) return storedBytes(f, 0, 0);
    while (w.mantissa < f.top() - 1) {
        --w.exponent;
        w.mantissa <<= 1;
    }
    const unsigned guard = static_cast<unsigned>(w.mantissa & 0xFF);
    const bool up = guard > 0x80 || (guard == 0x80 && (w.mantissa & 0x100) != 0);
    w.mantissa = (w.mantissa & ~Wide{0xFF}) + (up ? 0x100 : 0);
    if (w.mantissa >= f.limit()) {
        ++w.exponent;
        w.mantissa >>= 1;
    }
    if (w.exponent > 255) return largest(f);
    return storedBytes(f, (w.mantissa >> 8) & f.positiveMask(), w.exponent > 0 ? w.exponent : 0);
}

// A decimal constant's text (digits, point, exponent, blanks, a closing
// ! or #), as BASIC stores it: an integer when it is all digits up to
// 32767, else single precision unless it has more than 7 significant
// digits, a D exponent or a #.
std::string decimalConstant(const std::string& word) {
    std::string trimmed = word;
    while (!trimmed.empty() && isBlank(trimmed.back())) trimmed.pop_back();
    std::size_t first = 0;
    while (first < trimmed.size() && isBlank(trimmed[first])) ++first;
    trimmed.erase(0, first);
    if (!trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos) {
        long value = 0;
        for (char c : trimmed) {
            value = value * 10 + (c - '0');
            if (value > 32767) break;
        }
        if (value <= 32767) {
            if (value < 10) return std::string(1, static_cast<char>(firstDigitToken + value));
            if (value < 256) return std::string{byteToken, static_cast<char>(value)};
            return std::string{integerToken, static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        }
    }

    Digits mantissa;
    int exponent10 = 0, exponent = 0, digits = 0, zeros = 0;
    bool point = false, inExponent = false, exponentSign = false, negativeExponent = false;
    bool isDouble = false, isSingle = false, separator = false;
    for (char c : word) {
        if (isBlank(c)) continue;
        if (isSeparator(c)) {
            separator = true;
            break;
        }
        if (!inExponent) {
            if (isDigit(c)) {
                mantissa.append(c - '0');
                if (point) --exponent10;
                if (!mantissa.zero()) {
                    ++digits;
                    zeros = point && c == '0' ? zeros + 1 : 0;
                }
            } else if (c == '.') {
                point = true;
            } else if (c == 'E' || c == 'D') {
                inExponent = true;
                isDouble = c == 'D';
            } else if (c == '!') {
                isSingle = true;
                break;
            } else if (c == '#') {
                isDouble = true;
                break;
            }
            continue;
        }
        if (!exponentSign) {
            exponentSign = true;
            if (c == '+' || c == '-') {
                negativeExponent = c == '-';
                continue;
            }
        }
        if (isDigit(c) && exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (separator) return std::string(1, singleToken) + std::string(4, '\0');
    exponent10 += negativeExponent ? -exponent : exponent;
    if (digits - zeros > 7 && !isSingle) isDouble = true;

    const FloatFormat f{isDouble ? 7 : 3};
    Working w = workingOf(f, mantissa);
    for (; exponent10 < 0; ++exponent10) w = dividedByTen(f, w);
    for (; exponent10 > 0; --exponent10) {
        w = timesTen(f, w);
        if (w.exponent > 255 + 8) break;  // past the largest value already
    }
    return std::string(1, isDouble ? doubleToken : singleToken) + stored(f, w);
}

// ---- Lines --------------------------------------------------------------------

class LineTokeniser {
public:
    explicit LineTokeniser(std::string_view line) : text_(line) {
        // Nothing after a CR or a byte 00h counts.
        const std::size_t end = text_.find_first_of(std::string_view("\r\0", 2));
        if (end != std::string_view::npos) text_ = text_.substr(0, end);
    }

    TokenizedLine run() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
        if (at_ == text_.size()) return std::move(line_);
        const std::size_t numberAt = at_;
        if (std::optional<unsigned> number = readLineNumber()) {
            line_.numbered = true;
            line_.number = *number;
            line_.numberAt = numberAt;
            line_.numberLength = lastDigitEnd_ - numberAt;
            if (peek() == ' ' && *number != 0) ++at_;
        }
        tokenizeRest();
        return std::move(line_);
    }

private:
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    bool atEnd() const { return at_ >= text_.size(); }
    void out(char c) { line_.tokens += c; }
    void out(std::string_view s) { line_.tokens += s; }

    // A line number: up to 5 digits, blanks between them allowed; reading
    // stops after 4 digits that already make more than 6552. Blanks after
    // the last digit are not taken.
    std::optional<unsigned> readLineNumber() {
        unsigned value = 0;
        int digits = 0;
        std::size_t end = at_;
        while (digits < 5 && !atEnd()) {
            const char c = text_[at_];
            if (isDigit(c)) {
                value = value * 10 + static_cast<unsigned>(c - '0');
                ++digits;
                ++at_;
                end = at_;
                if (value > 6552) break;
            } else if (isBlank(c)) {
                ++at_;
            } else {
                break;
            }
        }
        at_ = end;
        lastDigitEnd_ = end;
        if (digits == 0) return std::nullopt;
        return value;
    }

    void tokenizeRest() {
        bool lineNumbers = false;  // a number here would be a line number
        bool numbers = true;       // a number here would be a constant
        bool spcOrTab = false;     // within SPC( or TAB(
        std::optional<UnnumberedJump> jump;  // a GOTO or GOSUB that waits for its line number
        while (!atEnd()) {
            const char c = text_[at_];
            if (jump && !isBlank(c) && !(numbers && lineNumbers && isDigit(c))) {
                line_.unnumberedJumps.push_back(*jump);
                jump.reset();
            }
            if (isBlank(c)) {
                out(c);
                ++at_;
            } else if (c == '"') {
                stringLiteral();
            } else if (numbers && lineNumbers && (isDigit(c) || c == '.')) {
                const std::size_t from = at_;
                if (std::optional<unsigned> number = readLineNumber()) {
                    jump.reset();
                    out(lineNumberToken);
                    out(static_cast<char>(*number & 0xFF));
                    out(static_cast<char>(*number >> 8));
                    line_.references.push_back({from, lastDigitEnd_ - from, *number});
                } else {
                    out('.');
                    ++at_;
                }
            } else if (c == '&' || (numbers && !lineNumbers && (isDigit(c) || c == '.'))) {
                out(numberConstant());
            } else if (std::string_view("+-=/\\^*<>").find(c) != std::string_view::npos) {
                ++at_;
                out(*keywords().find(std::string(1, c)));
                numbers = true;
            } else if (c == '\'') {
                ++at_;
                out(remTail);
                remark();
            } else if (c == '?') {
                ++at_;
                out(*keywords().find("PRINT"));
                numbers = true;
            } else if (isLetter(c)) {
                const std::size_t wordAt = at_;
                const std::string word = keywordOrName();
                if (word == "GOTO" || word == "GOSUB") jump = UnnumberedJump{wordAt, word == "GOSUB"};
                if (word == "REM") {
                    remark();
                } else if (word == "DATA") {
                    data();
                } else {
                    lineNumbers = takesLineNumbers(word);
                    numbers = keywords().find(word) != nullptr;
                    if (word == "SPC(" || word == "TAB(") spcOrTab = true;
                }
            } else {
                ++at_;
                if (c == ',' || c == '#' || c == ';' || c == '(' || c == '[') {
                    numbers = true;
                } else if (c == ')') {
                    if (spcOrTab) {
                        spcOrTab = false;
                        lineNumbers = false;
                    }
                    numbers = true;
                } else {
                    lineNumbers = numbers = false;
                }
                const auto u = static_cast<unsigned char>(c);
                out(u >= 32 && u <= 127 ? c : ' ');
            }
        }
        if (jump) line_.unnumberedJumps.push_back(*jump);
    }

    // From a double quote to the next one or the line's end.
    void stringLiteral() {
        out(text_[at_++]);
        while (!atEnd() && text_[at_] != '"') out(text_[at_++]);
        if (!atEnd()) out(text_[at_++]);
    }

    void remark() {
        out(text_.substr(at_));
        at_ = text_.size();
    }

    // DATA: everything as it stands up to the statement's end, strings whole.
    void data() {
        while (!atEnd() && text_[at_] != ':') {
            if (text_[at_] == '"') stringLiteral();
            else out(text_[at_++]);
        }
    }

    // A keyword, or a name (stored in capitals); returns it.
    std::string keywordOrName() {
        std::string word;
        for (;;) {
            const bool end = atEnd();
            const char c = end ? '\0' : text_[at_++];
            if (!end) word += upper(c);
            bool nameMayFollow = false;
            if (word == "GO") nameMayFollow = wideGoto(word);
            if (const std::string* token = keywords().find(word)) {
                // A keyword that runs on into a name is part of the name,
                // but for FN, SPC(, TAB( and USR.
                const bool runsOn = word != "FN" && word != "SPC(" && word != "TAB(" && word != "USR";
                if (runsOn && !nameMayFollow && !atEnd() && isNameCharacter(text_[at_])) continue;
                if (word == "ELSE") out(':');
                out(*token);
                if (word == "WHILE") out(*keywords().find("+"));
                return word;
            }
            if (end) {
                out(word);
                return word;
            }
            if (!isNameCharacter(c)) {
                word.pop_back();
                --at_;
                out(word);
                return word;
            }
        }
    }

    // GO SUB and GO TO with blanks between: `word` becomes GOSUB or GOTO
    // when they stand here; true when a name may follow directly.
    bool wideGoto(std::string& word) {
        std::string next;
        for (std::size_t i = 0; i < 4 && at_ + i < text_.size(); ++i) next += upper(text_[at_ + i]);
        if (next == " SUB") {
            word = "GOSUB";
            at_ += 4;
            return true;
        }
        if (next.size() == 4 && next.compare(0, 3, " TO") == 0 && !isNameCharacter(next[3])) {
            word = "GOTO";
            at_ += 3;
            return false;
        }
        if (next.compare(0, 2, "  ") == 0) {
            std::size_t p = at_;
            while (p < text_.size() && text_[p] == ' ') ++p;
            if (p + 2 <= text_.size() && upper(text_[p]) == 'T' && upper(text_[p + 1]) == 'O') {
                word = "GOTO";
                at_ = p + 2;
                return true;
            }
        }
        return false;
    }

    std::string numberConstant() {
        if (text_[at_] == '&') {
            ++at_;
            unsigned long value = 0;
            if (upper(peek()) == 'H') {
                ++at_;
                while (!atEnd() && isHexDigit(text_[at_])) {
                    const char c = upper(text_[at_++]);
                    value = (value * 16 + static_cast<unsigned>(isDigit(c) ? c - '0' : c - 'A' + 10)) & 0xFFFFFF;
                }
                return std::string{hexToken, static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
            }
            if (upper(peek()) == 'O') ++at_;
            while (!atEnd() && (isOctalDigit(text_[at_]) || isBlank(text_[at_]))) {
                const char c = text_[at_++];
                if (isOctalDigit(c)) value = (value * 8 + static_cast<unsigned>(c - '0')) & 0xFFFFFF;
            }
            return std::string{octalToken, static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
        }
        // A decimal constant: digits with blanks between them, a point, an
        // exponent (E or D, not E before L or Q, which begin ELSE and EQV),
        // and a closing ! or #; a % closes it and is dropped.
        std::string word;
        bool point = false, exponent = false;
        while (!atEnd()) {
            const char c = upper(text_[at_++]);
            if (c == '.' && !point && !exponent) {
                point = true;
            } else if ((c == 'E' || c == 'D') && !exponent) {
                if (c == 'E' && (upper(peek()) == 'L' || upper(peek()) == 'Q')) {
                    --at_;
                    break;
                }
                exponent = true;
            } else if ((c == '-' || c == '+') && (word.empty() || word.back() == 'E' || word.back() == 'D')) {
            } else if (isDigit(c) || isBlank(c) || isSeparator(c)) {
            } else if ((c == '!' || c == '#') && !exponent) {
                word += c;
                break;
            } else if (c == '%') {
                break;
            } else {
                --at_;
                break;
            }
            word += c;
        }
        // Blanks after the constant are not its own.
        while (!word.empty() && isBlank(word.back())) {
            word.pop_back();
            --at_;
        }
        return decimalConstant(word);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lastDigitEnd_ = 0;
    TokenizedLine line_;
};

}  // namespace

TokenizedLine tokenizeLine(std::string_view line) { return LineTokeniser(line).run(); }

std::string tokenizeProgram(std::string_view text, unsigned loadAddress) {
    std::string program(1, static_cast<char>(binaryProgramMark));
    unsigned address = loadAddress;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const TokenizedLine tokenized = tokenizeLine(line);
        if (!tokenized.numbered) continue;
        address += static_cast<unsigned>(4 + tokenized.tokens.size() + 1);
        program += static_cast<char>(address & 0xFF);
        program += static_cast<char>((address >> 8) & 0xFF);
        program += static_cast<char>(tokenized.number & 0xFF);
        program += static_cast<char>(tokenized.number >> 8);
        program += tokenized.tokens;
        program += '\0';
    }
    program += std::string(2, '\0');
    return program;
}

}  // namespace basic
