// What the driver and the two passes share for one run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tagn {

// How the lines are numbered: the first line gets `start`, each next one
// `step` more. BASIC's line numbers end at 65,529.
struct Numbering {
    std::uint32_t start = 10;
    std::uint32_t step = 10;

    static constexpr std::uint32_t lastLineNumber = 65529;

    // The number of the line with line index `index` (from 1).
    std::uint32_t lineNumber(std::size_t index) const {
        return start + static_cast<std::uint32_t>(index - 1) * step;
    }
    // The most lines that get a number no greater than the last one.
    std::size_t maxLines() const { return start > lastLineNumber ? 0 : (lastLineNumber - start) / step + 1; }
};

struct RunState {
    std::uint16_t labelCount = 0;         // entries of the label table in use, 0..256
    std::uint16_t substitutionCount = 0;  // references replaced by a line number
    bool truncation = false;              // a label was cut to 16 characters
    bool confirmation = false;            // the user must confirm before the output is made
    bool writeFailure = false;            // a write to the output file failed
    bool undefinedShown = false;          // an undefined-label message has been shown

    std::size_t lineCount = 0;            // lines of the source, counted by pass 1

    Numbering numbering;
    std::string sourceName;    // the input file as the host names it, for problem lines
    std::size_t problems = 0;  // labels undefined, cut or not entered; lines too long for BASIC
};

}  // namespace tagn
