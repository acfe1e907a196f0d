/*
 * Checks two number formatters: CountField right-aligns a count in four characters and widens for
 * larger numbers, and LineNumberDigits gives plain decimal digits with no padding.
 */
#include <gtest/gtest.h>

#include "tagn/number_forms.h"

namespace {

TEST(NumberForms, CountFieldIsFourCharactersUntilANumberNeedsMore) {
    EXPECT_EQ(tagn::CountField(0), "   0");
    EXPECT_EQ(tagn::CountField(256), " 256");
    EXPECT_EQ(tagn::CountField(9999), "9999");
    EXPECT_EQ(tagn::CountField(10005), "10005");
    EXPECT_EQ(tagn::CountField(65535), "65535");
}

TEST(NumberForms, LineNumberDigitsHaveNoPadding) {
    EXPECT_EQ(tagn::LineNumberDigits(0), "0");
    EXPECT_EQ(tagn::LineNumberDigits(10), "10");
    EXPECT_EQ(tagn::LineNumberDigits(65520), "65520");
}

}  // namespace
