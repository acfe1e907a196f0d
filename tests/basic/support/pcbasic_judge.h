// PC-BASIC as the judge of what BASIC does with a program: one session of
// the interpreter runs a list of direct-mode commands in a folder (its
// drive A:), and what each command showed on the screen comes back.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace basic_test {

inline bool pcbasicInstalled() {
    return test_support::runProgram("/bin/sh", {"-c", "command -v pcbasic >/dev/null"}).status == 0;
}

// Runs `commands` in order in one session in `folder`; returns the screen
// text of each, or nothing when the interpreter could not be run.
inline std::vector<std::string> runBasicSession(const std::string& folder, const std::vector<std::string>& commands) {
    std::string input;
    for (const std::string& c : commands) input += c + "\n";
    test_support::RunOptions options;
    options.input = input;
    const test_support::RunResult run =
        test_support::runProgram("/usr/bin/timeout", {"600", "/usr/bin/python3", PCBASIC_JUDGE, folder}, options);
    std::vector<std::string> screens;
    if (run.status != 0) return screens;
    std::size_t from = 0;
    for (std::size_t end; (end = run.out.find('\x1e', from)) != std::string::npos; from = end + 1)
        screens.push_back(run.out.substr(from, end - from));
    screens.resize(commands.size());
    return screens;
}

// Runs `commands` as runBasicSession does, in a new session for every
// `perSession` of them (the interpreter slows down over a long session);
// the commands of one job must not be split between sessions.
inline std::vector<std::string> runBasic(const std::string& folder, const std::vector<std::string>& commands,
                                         std::size_t perSession = 120) {
    std::vector<std::string> screens;
    for (std::size_t from = 0; from < commands.size(); from += perSession) {
        const std::vector<std::string> part(commands.begin() + static_cast<std::ptrdiff_t>(from),
                                            commands.begin() + static_cast<std::ptrdiff_t>(std::min(commands.size(), from + perSession)));
        const std::vector<std::string> got = runBasicSession(folder, part);
        if (got.size() != part.size()) return {};
        screens.insert(screens.end(), got.begin(), got.end());
    }
    return screens;
}

}  // namespace basic_test
