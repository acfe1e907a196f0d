// Renumbering a line-numbered program as BASIC's RENUM does: the lines
// from a given number on get new numbers in even steps, and every line
// number that refers to a renumbered line follows it. Only the numbers
// change; the rest of every line stays byte for byte.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tagn/numbered_program.h"

namespace tagn {

struct RenumberPlan {
    unsigned start = 10;  // the first new number
    unsigned step = 10;   // how much each new number exceeds the one before
    unsigned from = 0;    // the lines from this number on are renumbered
};

struct Renumbering {
    std::string text;                     // the program renumbered
    std::vector<SourceProblem> refusals;  // when any: nothing may be written
    std::vector<SourceProblem> problems;  // references left as they were
    std::size_t linesRenumbered = 0;      // lines whose number changed
    std::size_t referencesChanged = 0;
};

// Renumbers `program` (which must have no refusals of its own). Refused,
// as BASIC refuses with "Illegal function call": a new number past 65529,
// or a first new number that would not follow the lines kept below `from`.
Renumbering RenumberProgram(const NumberedProgram& program, const RenumberPlan& plan);

// The new number of every line: old number -> new number, in order.
struct NumberChange {
    unsigned from, to;
};
std::vector<NumberChange> NewNumbers(const NumberedProgram& program, const RenumberPlan& plan,
                                     std::vector<SourceProblem>& refusals);

}  // namespace tagn
