// A SYMTALLY test machine with the engine's own state beside it and the
// program-wide fields that start-up and the title sequence would have set:
// the engine as the interactive program hosts it, on the screen and with the
// error trap.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "symtally/engine/engine_state.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"
#include "tests/symtally/engine/engine_machine.h"
#include "tests/symtally/support/test_machine.h"

namespace symtally::testing {

struct ShellEngineMachine : TestMachine {
    std::unique_ptr<EngineState> engine = std::make_unique<EngineState>();
    ScreenEngineHost screenHost{s()};

    explicit ShellEngineMachine(std::vector<platform::PrinterFault> faults = {}) : TestMachine(std::move(faults)) {
        s().st.programTitle = "Cross Reference";
        s().st.todayDate = "12/05/83";
        s().st.formFeedText = "\f";
        s().st.notFoundText = " File not Found on Drive A B C or D";
    }
    EngineState& e() { return *engine; }
    // The engine's host as the interactive program gives it.
    EngineHost& host() { return screenHost; }
    void loadWords(const std::string& fileBytes = deliveredWords(), char drive = 'A') {
        putFile(drive, "TALLYWDS.DAT", fileBytes);
        LoadReservedWords(s(), e().words);
    }
};

}  // namespace symtally::testing
