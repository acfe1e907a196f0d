// The interactive program's side of the engine's interface.
#include "symtally/shell/screen_engine_host.h"

#include "pc/clock.h"
#include "symtally/shell/error_trap.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {
constexpr double showInterval = 1 / platform::ticksPerSecond;
}  // namespace

// Builds the "row,text" form that ShowMessage takes, so the progress is centred on row 11. A line
// report's text is made only here, so reports dropped between ticks are never formatted. The
// pending mark is cleared before the message is shown.
void ScreenEngineHost::showPending() {
    if (pending_ == Pending::none) return;
    std::string message = "11,";
    if (pending_ == Pending::line)
        message += lineProgressText(pendingStage_, pendingNumber_);
    else
        message += pendingText_;
    pending_ = Pending::none;
    ShowMessage(s_, message);
}

// nextShow_ starts at 0, so the first report is shown at once. For example, a report at 10.00 s is
// shown and due moves one tick on; a report at 10.02 s only replaces the pending one, which waits
// for a later report past the tick, or for progressEnd.
void ScreenEngineHost::showIfDue() {
    const double now = platform::hostSeconds();
    if (now < nextShow_) return;
    showPending();
    nextShow_ = now + showInterval;
}

void ScreenEngineHost::progress(std::string_view text) {
    pending_ = Pending::text;
    pendingText_.assign(text);
    showIfDue();
}

void ScreenEngineHost::lineProgress(LineStage stage, double lineNumber) {
    pending_ = Pending::line;
    pendingStage_ = stage;
    pendingNumber_ = lineNumber;
    showIfDue();
}

void ScreenEngineHost::progressEnd() { showPending(); }

// With nothing pending this is plain KeyStop. Otherwise the keyboard is looked at here first, so
// the pending progress is drawn only when a key is waiting and KeyStop is about to read it and
// stop.
void ScreenEngineHost::stopCheck() {
    if (pending_ == Pending::none) return KeyStop(s_);
    // A stop leaves the latest progress on the screen, as showing every
    // step would have.
    bool waiting = false;
    try {
        waiting = s_.pc.keyboard().keyWaiting();
    } catch (...) {  // the program ends here (a signal)
        showPending();
        throw;
    }
    if (!waiting) return;
    showPending();
    KeyStop(s_);
}

// The screen is brought up to date before the error trap writes on it.
FailureDecision ScreenEngineHost::failure(int code, int place, const std::string& sourceName) {
    showPending();
    return ErrorTrap(s_, code, place, sourceName);
}

// Progress is flushed before the clock is read, so the screen matches what showing every step
// would leave at that time.
std::string ScreenEngineHost::timeOfDay() {
    showPending();
    return s_.pc.clock.time();
}

std::string ScreenEngineHost::todayDate() { return s_.st.todayDate; }

platform::Printer& ScreenEngineHost::printer() { return s_.printer; }

}  // namespace symtally
