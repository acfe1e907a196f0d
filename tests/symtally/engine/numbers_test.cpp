/*
 * Checks the number helpers against fixed cases: numberOfText reads the constant at the start of a
 * text, skipping blanks and taking a sign, a fraction and an E or D exponent, and gives 0 where
 * none starts; textOfNumber puts a blank or a minus before the digits and drops a leading zero;
 * roundHalfAway sends halves away from zero and caps at the int maximum.
 */
#include "symtally/engine/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace symtally {
namespace {

TEST(NumberOfText, ReadsTheLeadingDecimalConstant) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"100", 100},   {" 1 2", 12},    {"12a", 12},     {"abc", 0},    {"", 0},
        {"-5", -5},     {"+7", 7},       {"2.5", 2.5f},   {".5", 0.5f},  {"0.0", 0},
        {"1E3", 1000},  {"1D2", 100},    {"2E-1", 0.2f},  {"1E", 1},     {"65529", 65529},
        {"10.5 PRINT", 10.5f}, {"--1", 0}, {"E5", 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(numberOfText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberOfText, HugeExponentsStayFinite) {
    EXPECT_TRUE(std::isfinite(numberOfText("9E999")));
    EXPECT_EQ(numberOfText("1E-999"), 0.0f);
}

TEST(TextOfNumber, SignBlankThenDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"}, {100, " 100"}, {-5, "-5"}, {65529, " 65529"}, {10.5, " 10.5"}, {0.5, " .5"}, {-2.25, "-2.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOfNumber(c.value), c.text) << c.value;
    EXPECT_EQ(printForm(123), " 123 ");
}

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
    EXPECT_EQ(roundHalfAway(32.5), 33);
    EXPECT_EQ(roundHalfAway(-32.5), -33);
    // 33.5 less a billionth lies below the half, so it rounds down to 33 rather than up.
    EXPECT_EQ(roundHalfAway(33.5 - 1e-9), 33);
    EXPECT_EQ(roundHalfAway(1e30), 2147483647);
}

}  // namespace
}  // namespace symtally
