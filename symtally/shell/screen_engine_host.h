// The engine's host in the interactive program: progress on row 11 through
// ShowMessage, the stop check is KeyStop, failures go to the error trap, the
// clock and the printer are the PC's.
//
// The scanner reports every line it reads; the screen shows them at most one
// clock tick (1/18.2 s) apart, which is as often as anyone can read them.
// The line left out meanwhile is shown before a stop, a failure, other
// progress or the time of day, and when the line loop ends, so the screen is
// at every moment anyone can see it the one that showing every line leaves.
#pragma once
#include "symtally/engine/engine_host.h"
#include "symtally/shell/symtally.h"

namespace symtally {

class ScreenEngineHost : public EngineHost {
public:
    explicit ScreenEngineHost(Symtally& s) : s_(s) {}

    void progress(std::string_view text) override;
    void lineProgress(LineStage stage, double lineNumber) override;
    void lineProgressEnd() override;
    void stopCheck() override;
    FailureDecision failure(int code, int place, const std::string& sourceName = {}) override;
    std::string timeOfDay() override;
    std::string todayDate() override;
    platform::Printer& printer() override;

private:
    // Shows the line whose progress is still to be shown, if there is one.
    void showPendingLine();

    Symtally& s_;
    bool linePending_ = false;
    LineStage pendingStage_ = LineStage::reading;
    double pendingNumber_ = 0;
    double nextShow_ = 0;  // host seconds from which a line is shown at once
};

}  // namespace symtally
