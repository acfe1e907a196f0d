// A line-numbered BASIC program in its text form, read line by line as
// BASIC loads it, with the line numbers each line refers to found by BASIC's
// own tokeniser. Renumbering and the label form work on it; both change a
// line only where its number or a reference stands, so everything else of
// the line (blanks, case, remarks, strings) stays byte for byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "basic/tokeniser.h"

namespace tagn {

// A line of the source that cannot stand as it is, or a reference that
// cannot be followed: LINE (of the file, from 1) and what is wrong.
struct SourceProblem {
    std::size_t fileLine = 0;
    std::string message;
};

struct ProgramLine {
    std::size_t begin = 0;     // where the line's text begins in the program text
    std::size_t length = 0;    // its length, without the line end
    std::size_t fileLine = 0;  // from 1
    basic::TokenizedLine tokens;
};

struct NumberedProgram {
    std::string text;                  // the whole text, as read
    std::size_t textEnd = 0;           // the program ends here (its end-of-file byte, or the end)
    std::vector<ProgramLine> lines;    // the numbered lines, in order
    std::vector<SourceProblem> refusals;  // why BASIC would not load it as it stands

    std::string_view lineText(const ProgramLine& line) const {
        return std::string_view(text).substr(line.begin, line.length);
    }
    // The line that has `number`, or nullptr.
    const ProgramLine* find(unsigned number) const;
};

// Reads a program's text. Lines end at LF (a CR before it belongs to the
// line end); the text ends at its first byte 1Ah. Blank lines are passed
// over, as BASIC passes them over. Refused: a line without a number, a
// number with nothing after it, a number past 65529, a line longer than
// BASIC's 255 characters, and lines out of order or numbered twice (BASIC
// would sort them or keep only the last, so the text would not be what
// BASIC holds).
NumberedProgram ReadNumberedProgram(std::string text);

// The text that BASIC holds for a program file in any of its forms: the
// text form as it is; the binary and protected forms as BASIC lists them.
std::string ProgramText(std::string bytes);

// True when the reference `ref` of `line` is no line reference at all but
// BASIC's 0 of ON ERROR GOTO 0 or RESUME 0.
bool IsZeroOfErrorHandling(const NumberedProgram& program, const ProgramLine& line, const basic::LineReference& ref);

// The problems of references that no renumbering can follow: to lines that
// do not exist, and GOTO or GOSUB with a computed target.
std::vector<SourceProblem> UnfollowedReferences(const NumberedProgram& program);

}  // namespace tagn
