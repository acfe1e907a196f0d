// The engine's host in the interactive program: progress on row 11 through
// ShowMessage, the stop check is KeyStop, failures go to the error trap, the
// clock and the printer are the PC's.
//
// The engine reports every line it scans and every key it lists; the screen
// shows them at most one clock tick (1/18.2 s) apart, which is as often as
// anyone can read them. The latest one left out is shown before a stop, a
// failure or a look at the clock, and when the scan or the listing ends, so
// the screen is, whenever anyone can see it, the one that showing every
// step leaves.
#pragma once
#include <string>

#include "symtally/engine/engine_host.h"
#include "symtally/shell/symtally.h"

namespace symtally {

class ScreenEngineHost : public EngineHost {
public:
    explicit ScreenEngineHost(Symtally& s) : s_(s) {}

    void progress(std::string_view text) override;
    void lineProgress(LineStage stage, double lineNumber) override;
    void progressEnd() override;
    void stopCheck() override;
    FailureDecision failure(int code, int place, const std::string& sourceName = {}) override;
    std::string timeOfDay() override;
    std::string todayDate() override;
    platform::Printer& printer() override;

private:
    // Shows the progress still to be shown, if there is any.
    void showPending();
    // Shows the pending progress now when a tick has passed since the last.
    void showIfDue();

    Symtally& s_;
    // The latest progress not shown yet: a text, or a line of the scan
    // (its text is made only when it is shown).
    enum class Pending { none, text, line } pending_ = Pending::none;
    std::string pendingText_;
    LineStage pendingStage_ = LineStage::reading;
    double pendingNumber_ = 0;
    double nextShow_ = 0;  // host seconds from which progress is shown at once
};

}  // namespace symtally
