// The example diskette that users are pointed to, made by
// scripts/make-example-disk.sh (with mtools) for tests that need a real one.
#pragma once
#include <filesystem>

#include "tests/support/run_program.h"

namespace test_support {

// Makes the example diskette image at `image`; false when it could not be
// made (mtools missing, say).
inline bool makeExampleDisk(const std::filesystem::path& image) {
    return runProgram("/bin/sh", {EXAMPLE_DISK_SCRIPT, image.string()}).status == 0;
}

}  // namespace test_support
