// The driver: the main sequence of TAGN around its two passes.
#pragma once
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "platform/fcb.h"

namespace tagn {

// The most lines a source may have: line 6,552 gets the number 65,520, the
// last that a BASIC line number can hold in steps of ten.
inline constexpr std::size_t maxSourceLines = 6552;

// Runs TAGN once: obtains the input file name (from `argument`, the first
// command-line parameter, or from the keyboard), checks and loads the source,
// runs pass 1, creates the output file, runs pass 2 and reports. Every end
// is an ordinary return.
void RunTagn(platform::Console& console, const platform::FcbServices& files,
             std::optional<std::string_view> argument);

}  // namespace tagn
