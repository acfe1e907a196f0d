// A tiny program on the platform for the end-to-end tests: it draws a
// framed title, then writes what it gets for every key and does what some
// keys ask.
//
//   q  ends (status 0)        e  ends with status 5     s  stops
//   t  tone 50 Hz, 3 ticks    b  beep                   c  sets 10:15:00
//   d  discards typed-ahead   x  starts the program named by the argument
//   p  shows its process id as "pidNNN"
//   !  blanks the third row and starts again at its beginning
//   %  shows the glyphs "é ü £ ╔ ░ ■" (code page 437) and "glyphs"
//   w  shows "wait", watches the clock until it has moved on a second twice,
//      then writes "done" over it
//   any other key: "cNN " for a character, "kNN " for an extended key, after
//   "ahead " when it was already waiting.
#include <unistd.h>

#include <string>

#include "host/host.h"

namespace {

void say(platform::Pc& pc, const std::string& text) { pc.screen.write(text); }

void run(platform::Pc& pc, const platform::HostOptions& options) {
    pc.screen.clear();
    // "╔═══ echo ═══╗" in code page 437.
    pc.screen.write(std::string("\xC9\xCD\xCD\xCD echo \xCD\xCD\xCD\xBB"));
    pc.screen.moveCursor(2, 0);
    while (true) {
        bool waiting = pc.keyboard().keyWaiting();
        platform::Key k = pc.keyboard().readKey();
        if (waiting) say(pc, "ahead ");
        if (!k.extended) {
            switch (k.code) {
            case 'q': pc.exit(0);
            case 'e': pc.exit(5);
            case 's': pc.stop();
            case 't': pc.tone(50, 3); continue;
            case 'b': pc.beep(); continue;
            case 'c':
                pc.setTimeOfDay(10, 15, 0);
                say(pc, pc.clock.time() + ' ');
                continue;
            case 'p': say(pc, "pid" + std::to_string(::getpid()) + ' '); continue;
            case '!':
                pc.screen.moveCursor(2, 0);
                say(pc, std::string(79, ' '));
                pc.screen.moveCursor(2, 0);
                continue;
            case '%': say(pc, "\x82 \x81 \x9C \xC9 \xB0 \xFE glyphs "); continue;
            case 'w': {
                int row = pc.screen.cursorRow(), col = pc.screen.cursorCol();
                say(pc, "wait ");
                std::string start = pc.clock.time(), last = start;
                for (int changes = 0; changes < 2;) {
                    std::string now = pc.clock.time();
                    if (now != last) ++changes, last = now;
                }
                pc.screen.moveCursor(row, col);
                say(pc, "done ");
                continue;
            }
            case 'd':
                pc.keyboard().discardTypeAhead();
                say(pc, "discarded ");
                continue;
            case 'x':
                if (!options.arguments.empty()) {
                    platform::ExecResult r = pc.exec(options.arguments[0]);
                    say(pc, r == platform::ExecResult::notFound ? "notfound " : "failed ");
                }
                continue;
            default: break;
            }
        }
        say(pc, (k.extended ? "k" : "c") + std::to_string(k.code) + ' ');
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::HostSpec spec;
    spec.name = "host_echo";
    spec.version = "1.0";
    spec.usage = "Writes what it gets for every key; q ends.\n";
    spec.options = platform::optKeys | platform::optScreen | platform::optEvents | platform::optClock |
                   platform::optDrive;
    spec.maxArguments = 1;
    spec.arguments = "[PROGRAM]";
    return platform::runHost(argc, argv, spec, run);
}
