// The engine's host in the interactive program: progress on row 11 through
// ShowMessage, the stop check is KeyStop, failures go to the error trap, the
// clock and the printer are the PC's.
#pragma once
#include "symtally/engine/engine_host.h"
#include "symtally/shell/symtally.h"

namespace symtally {

class ScreenEngineHost : public EngineHost {
public:
    explicit ScreenEngineHost(Symtally& s) : s_(s) {}

    void progress(std::string_view text) override;
    void stopCheck() override;
    FailureDecision failure(int code, int place, const std::string& sourceName = {}) override;
    std::string timeOfDay() override;
    std::string todayDate() override;
    platform::Printer& printer() override;

private:
    Symtally& s_;
};

}  // namespace symtally
