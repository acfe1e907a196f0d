// Pass 1, the label pass: collects the label definitions of the source into
// the label table.
#pragma once
#include "console/console.h"
#include "tagn/label_table.h"
#include "tagn/run_state.h"
#include "tagn/source_image.h"

namespace tagn {

// A line whose first character other than a blank is "!" defines the label
// that runs from the "!" to the first terminator or the line end, cut to 16
// characters. Each definition is entered with the line index of its line
// (every line the reader yields counts). A longer label sets the truncation
// and confirmation flags; a 257th definition shows the table-full message,
// sets the confirmation flag and ends the pass. A cut label, a label defined
// again and a label not entered are also reported as problems of their line.
void LabelPass(const SourceImage& image, LabelTable& table, RunState& state, platform::Console& console);

}  // namespace tagn
