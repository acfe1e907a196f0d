// The terminal backend of a run: the screen shown on the host's terminal
// through ncurses, the keys read from it. Only programs with a screen link
// it (the library platform_terminal); a console program starts without it.
#include <memory>
#include <string>

#include "host/host.h"
#include "host/host_run.h"
#include "terminal.h"

namespace platform {
namespace {

int runTerminal(const HostSpec& spec, const HostOptions& options, const Program& program) {
    // The PC is made before the terminal is taken, so that the terminal (which
    // draws its screen) is given back before the PC goes.
    struct LateKeyboard : Keyboard {
        Keyboard* to = nullptr;
        Key readKey() override { return to->readKey(); }
        bool keyWaiting() override { return to->keyWaiting(); }
        void discardTypeAhead() override { to->discardTypeAhead(); }
    } keyboard;
    Pc pc(keyboard);
    if (options.clock) Clock::parseStart(*options.clock, pc.clock, false);

    if (options.printer == "-") {
        hostRun::say(spec, "--printer - needs --keys: standard output is the terminal that shows the screen");
        return exitBadOptions;
    }
    std::string error;
    std::unique_ptr<Terminal> terminal = Terminal::open(pc.screen, error);
    if (!terminal) {
        hostRun::say(spec, error);
        return exitBadOptions;
    }
    keyboard.to = terminal.get();
    Terminal* t = terminal.get();
    // The screen is shown whenever time passes for the program, not only
    // when it waits for a key: a message stays in view during a pause.
    pc.sound = [t](int, int) { t->bell(); };
    pc.bell = [t]() { t->bell(); };
    pc.clock.onRead = [t]() { t->show(); };
    return hostRun::runProgram(pc, spec, options, program, hostRun::Backend{[t]() { t->restore(); }, nullptr});
}

}  // namespace

int runHost(int argc, char** argv, const HostSpec& spec, const Program& program) {
    return hostRun::runHostWith(argc, argv, spec, program, runTerminal);
}

}  // namespace platform
