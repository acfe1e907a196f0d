// The interactive program's side of the engine's interface.
#include "symtally/shell/screen_engine_host.h"

#include "symtally/shell/error_trap.h"
#include "symtally/shell/services.h"

namespace symtally {

void ScreenEngineHost::progress(std::string_view text) {
    std::string message = "11,";
    message += text;
    ShowMessage(s_, message);
}

void ScreenEngineHost::stopCheck() { KeyStop(s_); }

FailureDecision ScreenEngineHost::failure(int code, int place, const std::string& sourceName) {
    return ErrorTrap(s_, code, place, sourceName);
}

std::string ScreenEngineHost::timeOfDay() { return s_.pc.clock.time(); }

std::string ScreenEngineHost::todayDate() { return s_.st.todayDate; }

platform::Printer& ScreenEngineHost::printer() { return s_.printer; }

}  // namespace symtally
