// What the driver and the two passes share for one run.
#pragma once
#include <cstdint>

namespace tagn {

struct RunState {
    std::uint16_t labelCount = 0;         // entries of the label table in use, 0..256
    std::uint16_t substitutionCount = 0;  // references replaced by a line number
    bool truncation = false;              // a label was cut to 16 characters
    bool confirmation = false;            // the user must confirm before the output is made
    bool writeFailure = false;            // a write to the output file failed
    bool undefinedShown = false;          // an undefined-label message has been shown
};

}  // namespace tagn
