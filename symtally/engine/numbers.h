// The two conversions between numbers and texts that every part of SYMTALLY
// uses.
#pragma once
#include <string>
#include <string_view>

namespace symtally {

// Number of a text: blanks are ignored; then an optional sign, digits with an
// optional decimal point, and an optional exponent letter E or D with its
// digits. Reading stops at the first character that does not fit; a text
// without a leading number gives 0.
float numberOfText(std::string_view text);

// Text of a number: a blank (or "-" for a negative value) followed by the
// digits without leading zeros; 0 gives " 0". A value that is not whole is
// written with up to 7 significant digits.
std::string textOfNumber(double value);

// Print form: the text of the number and one trailing blank.
std::string printForm(double value);

// Rounds to the nearest whole number, halves away from zero.
long roundHalfAway(double value);

}  // namespace symtally
