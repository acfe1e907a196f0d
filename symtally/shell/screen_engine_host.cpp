// The interactive program's side of the engine's interface.
#include "symtally/shell/screen_engine_host.h"

#include "platform/clock.h"
#include "symtally/shell/error_trap.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {
constexpr double lineShowInterval = 1 / platform::ticksPerSecond;
}  // namespace

void ScreenEngineHost::showPendingLine() {
    if (!linePending_) return;
    linePending_ = false;
    progress(lineProgressText(pendingStage_, pendingNumber_));
}

void ScreenEngineHost::progress(std::string_view text) {
    showPendingLine();
    std::string message = "11,";
    message += text;
    ShowMessage(s_, message);
}

void ScreenEngineHost::lineProgress(LineStage stage, double lineNumber) {
    linePending_ = true;
    pendingStage_ = stage;
    pendingNumber_ = lineNumber;
    const double now = platform::hostSeconds();
    if (now >= nextShow_) {
        showPendingLine();
        nextShow_ = now + lineShowInterval;
    }
}

void ScreenEngineHost::lineProgressEnd() { showPendingLine(); }

void ScreenEngineHost::stopCheck() {
    if (!linePending_) return KeyStop(s_);
    // A stop leaves the last line read on the screen, as it would have
    // been all along.
    bool waiting = false;
    try {
        waiting = s_.pc.keyboard().keyWaiting();
    } catch (...) {  // the program ends here (a signal)
        showPendingLine();
        throw;
    }
    if (!waiting) return;
    showPendingLine();
    KeyStop(s_);
}

FailureDecision ScreenEngineHost::failure(int code, int place, const std::string& sourceName) {
    showPendingLine();
    return ErrorTrap(s_, code, place, sourceName);
}

std::string ScreenEngineHost::timeOfDay() {
    showPendingLine();
    return s_.pc.clock.time();
}

std::string ScreenEngineHost::todayDate() { return s_.st.todayDate; }

platform::Printer& ScreenEngineHost::printer() { return s_.printer; }

}  // namespace symtally
