// The line numbers a scan went through: which whole numbers from 0 to 65535
// head a line that was scanned, and how many lines were scanned. The check
// of line references asks it which jump targets exist.
#pragma once
#include <bitset>
#include <cstddef>

namespace symtally {

struct ScannedLines {
    static constexpr long highest = 65535;
    std::bitset<highest + 1> present;  // one bit for every line number
    long count = 0;                     // lines inside the range, scanned

    void clear() {
        present.reset();
        count = 0;
    }
    // A line of the range has been reached; a number that is not whole or
    // lies outside 0 to 65535 names no line a jump could reach.
    void note(float lineNumber) {
        ++count;
        if (lineNumber >= 0 && lineNumber <= static_cast<float>(highest) &&
            lineNumber == static_cast<float>(static_cast<long>(lineNumber)))
            present.set(static_cast<std::size_t>(lineNumber));
    }
    bool has(long lineNumber) const {
        return lineNumber >= 0 && lineNumber <= highest && present.test(static_cast<std::size_t>(lineNumber));
    }
};

}  // namespace symtally
