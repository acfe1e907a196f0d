// The run of a program that the host backends share: the host options read
// and checked, the program run, and every way it ends. A backend adds how it
// gives the terminal back and whether its key script ran out. The terminal
// backend (host_terminal.cpp) is a library of its own, so that a program
// without a screen starts without ncurses.
#pragma once
#include <functional>
#include <string>

#include "host/host.h"
#include "pc/pc.h"

namespace platform::hostRun {

// What a backend adds to the common end of a run.
struct Backend {
    std::function<void()> restore;      // give the terminal back
    std::function<bool()> scriptEnded;  // the key script ran out
};

// Runs the program and handles every end of it; returns the exit status.
int runProgram(Pc& pc, const HostSpec& spec, const HostOptions& options, const Program& program,
               const Backend& backend);

// The backend that shows the screen of a program on the host's terminal.
using ScreenBackend = int (*)(const HostSpec& spec, const HostOptions& options, const Program& program);

// Reads the options and runs the program: on the plain console when the
// program has no screen, on a key script when --keys names one, else on
// `screen`. Without a screen backend, a program with a screen runs only on a
// key script.
int runHostWith(int argc, char** argv, const HostSpec& spec, const Program& program, ScreenBackend screen);

// "NAME: LINE" on standard error, control characters shown as "?".
void say(const HostSpec& spec, const std::string& line);

}  // namespace platform::hostRun
