// The cross-reference engine's host in its own tests: no screen and no
// shell. Progress texts, stops and failures are kept for the test to look
// at; the printer is a file in a scratch folder; the clock stands still.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "devices/printer.h"
#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/reserved_words.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace symtally::testing {

using test_support::readFile;
using test_support::writeFile;

// A failure the test host did not let the engine go on from: the engine's
// step ends here, as the last resort ends the program.
struct EngineStopped {
    int code, place;
};

class EngineTestHost : public EngineHost {
public:
    explicit EngineTestHost(std::vector<platform::PrinterFault> faults = {})
        : printer_((folder_.path() / "print.prn").string(), std::move(faults)) {}

    bool showsProgress() const override { return true; }
    void progress(std::string_view text) override { lastProgress.assign(text); }
    void stopCheck() override {
        ++stopChecks;
        if (stopAfter >= 0 && stopChecks > stopAfter) throw EngineStopped{0, 0};
    }
    // Failures are kept; a printer that does not answer at a form feed is
    // skipped or waited for as the error trap decides; any other ends the
    // engine's step.
    FailureDecision failure(int code, int place, const std::string& = {}) override {
        failures.emplace_back(code, place);
        if (code == failure::deviceTimeOut) {
            if (place == place::pageFormFeed || place == place::formFeed) return FailureDecision::skip;
            if (place == place::finalFormFeed) return FailureDecision::resume;
        }
        throw EngineStopped{code, place};
    }
    std::string timeOfDay() override { return "10:15:20"; }
    std::string todayDate() override { return "12/05/83"; }
    platform::Printer& printer() override { return printer_; }

    std::string printed() const { return readFile(folder_.path() / "print.prn"); }
    // A file of the scratch folder, for the engine to read.
    std::string putFile(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = folder_.path() / name;
        writeFile(path, bytes);
        return path.string();
    }

    std::string lastProgress;
    std::vector<std::pair<int, int>> failures;  // code, place
    long stopChecks = 0;
    long stopAfter = -1;  // from this many stop checks on, the user has asked to stop

private:
    test_support::ScratchFolder folder_{"symtally-engine"};
    platform::Printer printer_;
};

}  // namespace symtally::testing
