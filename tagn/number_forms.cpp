#include "tagn/number_forms.h"

namespace tagn {

std::string LineNumberDigits(std::uint16_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
        value = static_cast<std::uint16_t>(value / 10);
    } while (value != 0);
    return digits;
}

std::string CountField(std::uint16_t value) {
    std::string digits = LineNumberDigits(value);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
    return digits;
}

}  // namespace tagn
