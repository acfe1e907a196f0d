/*
 * Converts between numbers and their texts. numberOfText drops blanks, then reads a sign, digits
 * with a point, and an exponent. textOfNumber writes a blank or minus, then either the whole
 * digits or up to 7 significant digits. printForm adds a trailing blank, and roundHalfAway rounds
 * while clamping to the 32-bit signed range.
 */
#include "symtally/engine/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace symtally {

float numberOfText(std::string_view text) {
    // Blanks are ignored wherever they stand, as the BASIC of the PC does.
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    double mantissa = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Once the mantissa passes 1e30, digits before the point only raise the scale and
            // digits after it are dropped, so "1" followed by 40 zeros still reads as 1e40.
            if (mantissa < 1e30) {
                mantissa = mantissa * 10 + (c - '0');
                if (point) --scale;
            } else if (!point) {
                ++scale;  // further digits only grow the magnitude
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A text such as "-" or "." has no digits and gives 0; an exponent after it is never read.
    if (!digits) return 0;

    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        int exponent = 0;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j)
            if (exponent < 1000) exponent = exponent * 10 + (s[j] - '0');
        scale += expNegative ? -exponent : exponent;
    }
    double value = mantissa * std::pow(10.0, scale);
    // A magnitude beyond the float range clamps to the largest float instead of becoming infinity.
    if (value > std::numeric_limits<float>::max()) value = std::numeric_limits<float>::max();
    return static_cast<float>(negative ? -value : value);
}

std::string textOfNumber(double value) {
    std::string sign = value < 0 ? "-" : " ";
    double magnitude = std::fabs(value);
    char buffer[64];
    if (magnitude == std::floor(magnitude) && magnitude < 1e7) {
        // A whole number: its digits.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(magnitude));
        (void)ec;
        return sign.append(buffer, end);
    }
    std::snprintf(buffer, sizeof buffer, "%.7G", magnitude);
    std::string digits = buffer;
    // A fraction below 1 is written without its leading zero, as ".5".
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return sign + digits;
}

std::string printForm(double value) { return textOfNumber(value) + " "; }

long roundHalfAway(double value) {
    constexpr double limit = 2147483647.0;
    if (!(value == value)) return 0;  // not a number
    if (value >= limit) return static_cast<long>(limit);
    if (value <= -limit) return -static_cast<long>(limit);
    return static_cast<long>(std::round(value));
}

}  // namespace symtally
