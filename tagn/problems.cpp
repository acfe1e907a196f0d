/*
 * Formats problems of a source line as "NAME:LINE: message" for the console, and trims the blank
 * padding from label fields.
 */
#include "tagn/problems.h"

#include <string>

namespace tagn {

void ReportProblem(platform::Console& console, RunState& state, std::size_t fileLine, std::string_view message,
                   Problem kind, bool shownOnConsole) {
    // Only faults add to the run's problem count; warnings are shown but not counted.
    if (kind == Problem::fault) ++state.problems;
    std::string line = state.sourceName;
    line += ':';
    line += std::to_string(fileLine);
    line += ": ";
    line += message;
    console.report(line, shownOnConsole);
}

std::string_view LabelText(const std::uint8_t* field, std::size_t length) {
    while (length > 0 && field[length - 1] == ' ') --length;
    return {reinterpret_cast<const char*>(field), length};
}

}  // namespace tagn
