// A run from a script: the programs named on the command line are listed
// with no dialog and no screen, to the same printed bytes as a dialog run of
// the same entries.
#pragma once
#include <string>
#include <vector>

#include "devices/drives.h"
#include "devices/printer.h"

namespace symtally {

// Exit statuses of a batch run.
namespace batchStatus {
inline constexpr int done = 0;        // every program was listed
inline constexpr int failed = 1;      // a program was missing, or a failure stopped the run
inline constexpr int badOptions = 2;  // a bad FILE[:BEGIN-END], or no usable TALLYOPT or TALLYWDS.DAT
}  // namespace batchStatus

struct BatchSetup {
    const platform::Drives& drives;  // where TALLYOPT and TALLYWDS.DAT are looked for, A: to D:
    platform::Printer& printer;
    std::string timeOfDay;  // hh:mm:ss when the run began, printed in every header
    std::string todayDate;  // mm/dd/yy
    bool checkJumps = false;  // each listing ends with its broken jumps
};

// Lists every FILE[:BEGIN-END] of `arguments` in turn. A FILE whose name has
// no "." gets the extension of TALLYOPT; without a range the lines of
// TALLYOPT are listed. Every failure leaves one line on `errors`. Returns a
// batchStatus.
int BatchRun(BatchSetup& setup, const std::vector<std::string>& arguments, std::string& errors);

}  // namespace symtally
