// Pass 2, the substitution pass: numbers every line of the source, removes
// the label definitions, replaces each label reference by the number of the
// line its label marks (or by "0", with a message, when the label table has
// no such label) and writes the lines to the output file, each whole and
// ended by CR LF, with an end-of-file byte after the last.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "devices/fcb.h"
#include "tagn/label_table.h"
#include "tagn/run_state.h"
#include "tagn/source_image.h"

namespace tagn {

// The longest line BASIC loads, its number and blank included.
inline constexpr std::size_t maxBasicLineCharacters = 255;

// What a line that would hold nothing after its number gets instead.
inline constexpr std::string_view emptyLineStatement = "REM";

// Runs the pass. On a failed write it shows the disk-full message, sets the
// write-failure flag and returns the host's reason; the file then ends with
// its last whole line and the substitution count counts only the lines
// written.
std::string SubstitutionPass(const SourceImage& image, const LabelTable& table, RunState& state,
                             platform::FcbFile& output, platform::Console& console);

}  // namespace tagn
