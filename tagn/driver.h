// The driver: the main sequence of TAGN around its two passes.
#pragma once
#include <optional>
#include <string_view>

#include "console/console.h"
#include "devices/fcb.h"
#include "tagn/run_state.h"

namespace tagn {

// How a run ended, for the exit status of a script.
enum class Outcome {
    done,      // the output was written whole and every label was resolved
    failed,    // no whole output (not found, refused, a stop, a failed write),
               // or labels undefined, cut or not entered, or lines too long
               // for BASIC
};

// Runs TAGN once: obtains the input file name (from `argument`, the first
// command-line parameter, or from the keyboard), checks and loads the source,
// runs pass 1, creates the output file, runs pass 2 and reports. Every end
// is an ordinary return.
Outcome RunTagn(platform::Console& console, const platform::FcbServices& files,
                std::optional<std::string_view> argument, Numbering numbering = {});

}  // namespace tagn
