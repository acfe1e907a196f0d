/*
 * Builds one-line messages for standard error that begin with the program name, with every control
 * character turned into "?" before it can reach a terminal. harmless walks the text with
 * forEachCharacter, which uses utf8Length to take a well-formed UTF-8 character as one unit, so a
 * C1 control encoded as C2 80 to C2 9F is replaced whole while other characters pass. The name
 * lives in one function-local static that programLine reads at each call, so setProgramName must
 * run before the first message.
 */
#include "failure/failure_line.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

std::string& nameHeld() {
    // Until setProgramName runs, the name is the short name the process was invoked by, as glibc
    // provides it.
    static std::string name = program_invocation_short_name;
    return name;
}

bool isControl(unsigned char c) { return c < 32 || c == 127 || (c >= 0x80 && c <= 0x9f); }

// The length of the UTF-8 character that begins `text`, 0 when it begins
// with no well-formed one.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The lead byte fixes the length: E2 gives 3 and C3 gives 2, while bytes C0 and C1 (which only
    // begin overlong forms) and continuation bytes 80 to BF give 0.
    std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    // Lead bytes F5 to FF get 3 from the line above and are refused here; a character cut off by
    // the end of the text also gives 0.
    if (length == 0 || lead > 0xf4 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xe0 && byte(1) < 0xa0) return 0;
    if (lead == 0xed && byte(1) >= 0xa0) return 0;
    if (lead == 0xf0 && byte(1) < 0x90) return 0;
    if (lead == 0xf4 && byte(1) >= 0x90) return 0;
    return length;
}

// Each character of `text`: a well-formed UTF-8 character, or one byte.
template <typename Each>
void forEachCharacter(std::string_view text, Each each) {
    while (!text.empty()) {
        // An ill-formed byte counts as a one-byte character, so the loop always advances.
        const std::size_t length = std::max<std::size_t>(utf8Length(text), 1);
        each(text.substr(0, length));
        text.remove_prefix(length);
    }
}

void writeAll(std::string_view rest) {
    while (!rest.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // Any other failure, or a write of nothing, drops the rest silently.
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void setProgramName(std::string_view name) { nameHeld() = name; }

const std::string& programName() { return nameHeld(); }

std::string harmless(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    forEachCharacter(text, [&](std::string_view c) {
        const auto first = static_cast<unsigned char>(c[0]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        const bool control = c.size() == 1 ? isControl(first)
                                           : c.size() == 2 && first == 0xc2 && isControl(static_cast<unsigned char>(c[1]));
        // For example ESC ] 0 ; x BEL becomes "?]0;x?".
        if (control)
            shown += '?';
        else
            shown.append(c);
    });
    return shown;
}

std::string shownValue(std::string_view value) {
    std::string shown = harmless(value);
    std::size_t characters = 0;
    forEachCharacter(shown, [&](std::string_view) { ++characters; });
    if (characters <= shownValueLength) return shown;
    // Beginning and end, so that the whole fits shownValueLength.
    const std::size_t keepFront = (shownValueLength - 3) / 2, keepBack = shownValueLength - 3 - keepFront;
    std::string front, back;
    std::size_t index = 0;
    forEachCharacter(shown, [&](std::string_view c) {
        if (index < keepFront)
            front.append(c);
        else if (index >= characters - keepBack)
            back.append(c);
        ++index;
    });
    return front + "..." + back;
}

std::string failureLine(std::string_view what, std::string_view reason) {
    std::string line(what);
    line.append(": ").append(reason);
    return programLine(line);
}

std::string programLine(std::string_view line) {
    std::string text = programName();
    text.append(": ").append(line);
    return harmless(text);
}

void writeErrorLine(std::string_view line) {
    std::string whole(line);
    whole += '\n';
    writeAll(whole);
}

void sayFailure(std::string_view what, std::string_view reason) { writeErrorLine(failureLine(what, reason)); }

void sayFailure(std::string_view what, int error) { sayFailure(what, std::strerror(error)); }

void say(std::string_view line) { writeErrorLine(programLine(line)); }

}  // namespace platform
