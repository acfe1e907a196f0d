/*
 * Turns a typed line into a choice of directory entry, and keeps asking until a line picks one or
 * abandons.
 */
#include "dirmend/file_number_prompt.h"

#include "dirmend/console.h"
#include "dirmend/messages.h"
#include "pc/line_input.h"

namespace dirmend {

namespace {

// The line input buffer counts the closing Enter: 3 characters at most.
constexpr int lineBufferSize = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

FileNumber fromNumber(int number) {
    if (number == 0) return {FileNumber::abandon, -1};
    // Typed numbers start at 1 and entry indexes at 0, so "12" gives index 11.
    return {FileNumber::entry, number - 1};
}

}  // namespace

FileNumber judgeFileNumber(std::string_view line) {
    if (line.size() == 1) {
        return isDigit(line[0]) ? fromNumber(line[0] - '0') : FileNumber{};
    }
    if (line.size() == 2) {
        const char first = line[0], second = line[1];
        if (!isDigit(second)) return {};
        if (first == ' ' || first == '0') return fromNumber(second - '0');
        // Only 1 to 6 can lead a two-digit number up to 64; "65" to "69" pass here and are refused
        // by the bound below.
        if (first < '1' || first > '6') return {};
        const int number = 10 * (first - '0') + (second - '0');
        return number <= entryCount ? fromNumber(number) : FileNumber{};
    }
    return {};
}

std::optional<int> fileNumberPrompt(Dirmend& d) {
    print(d.pc, Message::fileNumberPrompt);
    for (;;) {
        // After an invalid line, only the complaint is printed, not the prompt again.
        const FileNumber n = judgeFileNumber(platform::lineInput(d.pc, lineBufferSize));
        if (n.kind == FileNumber::entry) return n.index;
        if (n.kind == FileNumber::abandon) return std::nullopt;
        print(d.pc, Message::invalidEntry);
    }
}

}  // namespace dirmend
