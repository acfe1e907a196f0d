// Golden files: the bytes a run must produce, checked by hand once and kept
// beside the tests. With UPDATE_GOLDEN=1 in the environment each comparison
// writes its file anew instead; the difference is then checked by hand.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace test_support {

inline void expectGolden(const std::filesystem::path& golden, const std::string& actual) {
    if (std::getenv("UPDATE_GOLDEN")) writeFile(golden, actual);
    ASSERT_TRUE(std::filesystem::exists(golden)) << "missing golden file " << golden;
    EXPECT_EQ(actual, readFile(golden)) << "differs from golden file " << golden;
}

}  // namespace test_support
