// The two decimal forms of a 16-bit count or line number.
#pragma once
#include <cstdint>
#include <string>

namespace tagn {

// The count field of the reports: the digits padded on the left with blanks
// to four characters ("   0", " 256"). A value of five digits is shown whole.
std::string CountField(std::uint16_t value);

// The digits of a line number, without leading zeros or blanks ("0", "10").
std::string LineNumberDigits(std::uint16_t value);

}  // namespace tagn
