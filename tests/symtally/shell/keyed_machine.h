// A test machine whose keys are written as a key script ("ab<Enter>").
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless/key_script.h"
#include "tests/symtally/support/test_machine.h"

namespace symtally::testing {

inline void typeKeys(TestMachine& m, const std::string& script) {
    platform::KeyScript parsed = platform::parseKeyScript(script);
    ASSERT_EQ(parsed.error, "") << script;
    for (const platform::ScriptKey& k : parsed.keys) m.keys.press(k.key, k.ahead);
}

// Runs `routine` until it returns or the program ends; the exit status, or
// -1 when it returned.
template <class Routine>
int runUntilEnd(Routine routine) {
    try {
        routine();
    } catch (const platform::ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

inline int countEvents(const TestMachine& m, const std::string& event) {
    return static_cast<int>(std::count(m.pc.events().begin(), m.pc.events().end(), event));
}

}  // namespace symtally::testing
