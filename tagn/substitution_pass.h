// Pass 2, the substitution pass: numbers every line of the source 10, 20,
// 30 ..., removes the label definitions, replaces each label reference by the
// number of the line its label marks (or by "0", with a message, when the
// label table has no such label) and writes the lines to the output file,
// one write per line, with an end-of-file byte after the last.
#pragma once
#include "platform/console.h"
#include "platform/fcb.h"
#include "tagn/label_table.h"
#include "tagn/run_state.h"
#include "tagn/source_image.h"

namespace tagn {

// An output line holds at most this many bytes, its number and line end
// included. A line that reaches it is written as it stands, without a line
// end, and the rest of its source line is dropped.
inline constexpr std::size_t maxOutputLineBytes = 278;

void SubstitutionPass(const SourceImage& image, const LabelTable& table, RunState& state,
                      platform::FcbFile& output, platform::Console& console);

}  // namespace tagn
