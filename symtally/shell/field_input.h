// Service 1, `FieldInput`: a prompt and a bracketed field on the field line
// (row 23), one edited answer, checked by the field's type.
//
// The caller puts a field specification into `serviceText` ("prompt,length,
// type"; type 1 any text, 2 a whole number, anything else a number) and, if
// it wants one, a preset answer into `presetAnswer`. The answer comes back in
// `answer` and `answerValue`, the way the input ended in `resultCode`.
#pragma once
#include <string>

#include "symtally/shell/services.h"

namespace symtally {

// How `FieldInput` ended (`resultCode`).
namespace fieldResult {
inline constexpr int accepted = 1;    // Enter on an answer that passed the check
inline constexpr int back = 2;        // Up arrow, Ctrl+X, "+" in an empty field
inline constexpr int empty = 3;       // Enter on an empty field
inline constexpr int specialKey = 4;  // F1 to F10 or a control key of no meaning
inline constexpr int help = 5;        // "?" in an empty field
}  // namespace fieldResult

// The row that holds the prompt and the field.
inline constexpr int fieldRow = 23;

// The callers' way in: `serviceText` becomes `specification` and service 1
// runs through the dispatcher.
void AskField(Symtally& s, const std::string& specification);

}  // namespace symtally
