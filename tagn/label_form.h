// The label form of a numbered program: the source that TAGN translates
// back. Every line that a reference names gets the label !L and its old
// number (so nothing of the old numbering is lost), every such reference
// becomes that label, and every other line loses its number. Translated
// with --start N --step M, it gives what renumbering with the same numbers
// gives.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tagn/numbered_program.h"

namespace tagn {

struct LabelForm {
    std::string text;
    std::vector<SourceProblem> problems;  // what the translation back could not keep
    std::size_t labels = 0;               // lines that got a label
    std::size_t references = 0;           // references written as labels
    std::size_t blanksAdded = 0;          // blanks put around a label reference so that TAGN finds it
};

// The label of line `number`: "!L" and its digits.
std::string LabelOf(unsigned number);

LabelForm WriteLabelForm(const NumberedProgram& program);

}  // namespace tagn
