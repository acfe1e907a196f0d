// The line numbers of a program and the jumps its scanned lines make: which
// whole numbers from 0 to 65535 head a line of the program, how many lines
// were read and scanned, and every line number that a jump of a scanned
// line names. The check of line references judges the jumps by the lines.
#pragma once
#include <bitset>
#include <cstddef>
#include <vector>

namespace symtally {

inline constexpr long highestLineNumber = 65529;  // the last line BASIC can have

// A line number that a jump names (GOTO 100, RESTORE 100...), and the line
// that names it.
struct JumpReference {
    long target;
    float line;
};

struct ScannedLines {
    static constexpr long highest = 65535;
    std::bitset<highest + 1> present;  // one bit for every line number
    long count = 0;                     // lines inside the range, scanned
    long seen = 0;                      // lines of the program read, scanned or not
    std::vector<JumpReference> jumps;   // in the order of the scan

    void clear() {
        present.reset();
        count = seen = 0;
        jumps.clear();
    }
    // A line of the program has been read; `numbered` when it begins with
    // its line number. A number that is not whole or lies outside 0 to
    // 65535 names no line a jump could reach.
    void noteLine(float lineNumber, bool numbered = true) {
        ++seen;
        if (numbered && lineNumber >= 0 && lineNumber <= static_cast<float>(highest) &&
            lineNumber == static_cast<float>(static_cast<long>(lineNumber)))
            present.set(static_cast<std::size_t>(lineNumber));
    }
    // A line of the range has been reached, and is scanned.
    void note(float lineNumber, bool numbered = true) {
        ++count;
        noteLine(lineNumber, numbered);
    }
    bool has(long lineNumber) const {
        return lineNumber >= 0 && lineNumber <= highest && present.test(static_cast<std::size_t>(lineNumber));
    }
    // Whether a jump to `target` stops BASIC with "Undefined line number".
    bool missing(long target) const { return target > highestLineNumber || !has(target); }
};

}  // namespace symtally
