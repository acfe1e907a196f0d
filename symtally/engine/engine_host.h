// What the cross-reference engine needs from outside, and nothing more: a
// place to show its progress, a check whether the user wants to stop, a
// receiver for its failures, the clock and the printer. The interactive
// shell implements it with its screen services and error trap; a batch run
// implements it without a screen; tests implement it with a stand-in.
#pragma once
#include <string>
#include <string_view>

#include "devices/printer.h"
#include "symtally/engine/failures.h"

namespace symtally {

// Where the scanner's line loop stands with a line: read and passed over
// (it lies below the beginning line), or being processed.
enum class LineStage { reading, processing };

// The progress text of a line: "  Reading Line No.  10",
// "  Processing Line No.  20".
std::string lineProgressText(LineStage stage, double lineNumber);

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // Whether progress texts are shown at all; a host without a screen says
    // no, and the engine does not build them.
    virtual bool showsProgress() const { return true; }
    // A progress text for the progress row ("  Printing Reference = A").
    // The engine reports every step; a host may show only the latest one
    // when it has a moment, so long as it shows it before anything else
    // reaches its screen: before a stop, a failure or the time of day, and
    // at `progressEnd`, which the engine calls when the scan and when the
    // listing of the table end.
    virtual void progress(std::string_view text) = 0;
    // The progress of the scanner's line loop, one call for every line
    // read; by default its text goes to `progress`.
    virtual void lineProgress(LineStage stage, double lineNumber) {
        if (showsProgress()) progress(lineProgressText(stage, lineNumber));
    }
    virtual void progressEnd() {}
    // Called between steps; ends the run (does not return) when the user
    // asked to stop.
    virtual void stopCheck() = 0;
    // A failure `code` at `place`; `sourceName` names the source program
    // being opened. Returns what to do next, or ends the run.
    virtual FailureDecision failure(int code, int place, const std::string& sourceName = {}) = 0;

    // The time of day as hh:mm:ss, and today's date as mm/dd/yy.
    virtual std::string timeOfDay() = 0;
    virtual std::string todayDate() = 0;

    virtual platform::Printer& printer() = 0;
};

}  // namespace symtally
