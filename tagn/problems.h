// Problems of a source, one line each on the console's error stream, in the
// form compilers use: "FILE:LINE: message", LINE counted from 1 in the file.
#pragma once
#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "tagn/run_state.h"

namespace tagn {

enum class Problem {
    warning,  // the output is still right (a label defined again)
    fault,    // the output is not what the source meant: the run fails
};

// Reports a problem of line `fileLine`. `shownOnConsole`: the console has
// shown the same thing already.
void ReportProblem(platform::Console& console, RunState& state, std::size_t fileLine, std::string_view message,
                   Problem kind, bool shownOnConsole = false);

// The label of a field: its characters without the blanks that pad it.
std::string_view LabelText(const std::uint8_t* field, std::size_t length);

}  // namespace tagn
