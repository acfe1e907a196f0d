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

// How the question before an existing output file is replaced is answered.
enum class Overwrite {
    ask,  // on the console
    yes,  // yes, without asking (--yes)
};

// What the command line chose for a run.
struct Choices {
    Numbering numbering;
    Overwrite overwrite = Overwrite::ask;
    // The name is a host path's last part (the path held a "/"): it names
    // that host file whole, and a new output takes the name's own stem.
    bool hostPath = false;
};

// Runs TAGN once: obtains the input file name (from `argument`, the first
// command-line parameter, or from the keyboard), checks and loads the source,
// runs pass 1, creates the output file, runs pass 2 and reports. Every end
// is an ordinary return; every failed one leaves a line on the error stream.
//
// A name on the command line that DOS's 8 and 3 characters cannot hold
// (invaders2.tgs) names that host file whole, and the output is the file
// beside it of the same stem and the extension BAS (invaders2.BAS).
Outcome RunTagn(platform::Console& console, const platform::FcbServices& files,
                std::optional<std::string_view> argument, const Choices& choices = {});

// Whether two names are the same apart from the case of their letters a to z
// (how DOS compares file names).
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tagn
