// Starting a program: the host options are read, a backend is chosen (the
// plain console, a key script, or the terminal of host_terminal.cpp), the
// program runs, and every way it ends comes back here: the terminal is given
// back, the screen and events files are written, and the exit status is
// returned.
#include "host/host_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>

#include "console/console_keyboard.h"
#include "host/end_signals.h"
#include "headless/events_file.h"
#include "failure/failure_line.h"
#include "headless/headless_keyboard.h"
#include "devices/host_notes.h"
#include "headless/key_script.h"
#include "devices/output_file.h"
#include "headless/screen_file.h"

namespace platform {

static_assert(HeadlessKeyboard::endedStatus == exitScriptEnded);

void hostRun::say(const HostSpec&, const std::string& line) { platform::say(line); }

namespace {

using hostRun::Backend;
using hostRun::say;

// The signal that ended the run, raised again once everything is done.
int endedBySignal = 0;

// A keyboard that ends the program when an end signal is pending, before
// the program reads or tests for a key.
struct SignalAwareKeyboard : Keyboard {
    explicit SignalAwareKeyboard(Keyboard& keys) : to(keys) {}
    Key readKey() override {
        endSignals::endIfPending();
        return to.readKey();
    }
    bool keyWaiting() override {
        endSignals::endIfPending();
        return to.keyWaiting();
    }
    void discardTypeAhead() override { to.discardTypeAhead(); }
    Keyboard& to;
};

}  // namespace

int hostRun::runProgram(Pc& pc, const HostSpec& spec, const HostOptions& options, const Program& program,
                        const Backend& backend) {
    // Write the screen and events files (again, if an exec failed after
    // writing them): false when the file could not be written.
    auto writeScreen = [&]() {
        if (!options.screenFile) return true;
        std::string error = writeOutputFile(*options.screenFile, screenFileText(pc.screen));
        if (!error.empty()) say(spec, error);
        return error.empty();
    };
    auto writeEvents = [&](const std::vector<std::string>& events) {
        if (!options.eventsFile) return true;
        std::string error = writeOutputFile(*options.eventsFile, eventsFileText(events));
        if (!error.empty()) say(spec, error);
        return error.empty();
    };
    pc.beforeExec = [&]() {
        if (backend.restore) backend.restore();
        writeScreen();
        writeEvents(pc.events());
    };
    pc.restoreInherited = restoreInheritedSignals;

    int status = 0;
    std::string failure;
    try {
        program(pc, options);
    } catch (const ProgramEnd& end) {
        status = end.status;
        endedBySignal = end.signal;
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
        status = 1;
    } catch (const std::exception& e) {
        failure = "unexpected failure: " + std::string(e.what());
        status = 1;
    } catch (...) {
        failure = "unexpected failure: unknown exception";
        status = 1;
    }
    // From here on the end runs whole: further end signals wait for it.
    endSignals::holdEnds();
    if (pc.atEnd && !pc.atEnd() && status == 0) status = 1;

    if (backend.restore) backend.restore();
    if (!failure.empty()) say(spec, failure);
    if (!writeScreen() && status == 0) status = 1;
    for (const std::string& line : takeHostFailures()) say(spec, line);
    std::vector<std::string> workDone = takeWorkDone();
    if (backend.restore && endedBySignal == 0)
        for (const std::string& line : workDone) std::printf("%s\n", oneLine(line).c_str());
    if (backend.scriptEnded && backend.scriptEnded()) std::fputs("key script ended\n", stderr);
    // What of the run's own went to standard output (the printer, the
    // screen) must have reached it.
    auto standardOutputFailed = [&]() {
        const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
        if (failed && status == 0) {
            say(spec, std::string("cannot write standard output: ") + std::strerror(errno));
            status = 1;
        }
        return failed;
    };
    if (options.printer == "-" || options.screenFile == "-") standardOutputFailed();

    // The events end with the status that the process ends with.
    std::vector<std::string> events = pc.events();
    const std::string exitEvent = "exit " + std::to_string(status);
    if (!events.empty() && events.back().starts_with("exit "))
        events.back() = exitEvent;
    else
        events.push_back(exitEvent);
    if (!writeEvents(events) && status == 0) status = 1;
    if (options.eventsFile == "-") standardOutputFailed();
    return status;
}

namespace {

// A virtual clock that starts at the host's local date and time.
void startAtLocalTime(Clock& clock) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "01-01-1980 00:00:00";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%m-%d-%Y %H:%M:%S", &local);
    if (!Clock::parseStart(text, clock, true)) Clock::parseStart("01-01-1980 00:00:00", clock, true);
}

// Reads the whole key script; false with errno set when it cannot be read
// (no such file, a folder, a read error).
bool readWhole(const std::string& path, std::string& text) {
    std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool ok = !std::ferror(f);
    const int err = errno;
    if (f != stdin) std::fclose(f);
    errno = err;
    return ok;
}

int runConsole(const HostSpec& spec, const HostOptions& options, const Program& program) {
    ConsoleKeyboard keyboard;
    Pc pc(keyboard);
    if (options.clock) Clock::parseStart(*options.clock, pc.clock, false);
    return hostRun::runProgram(pc, spec, options, program, Backend{});
}

int runHeadless(const HostSpec& spec, const HostOptions& options, const Program& program) {
    std::string text;
    if (!readWhole(*options.keys, text)) {
        say(spec, "cannot read the key script " + *options.keys + ": " + std::strerror(errno));
        return exitBadOptions;
    }
    if (std::string error = checkKeyScript(text); !error.empty()) {
        say(spec, error);
        return exitBadOptions;
    }
    // The keys are read from the text as the program asks for them.
    HeadlessKeyboard keyboard = HeadlessKeyboard::fromText(std::move(text));
    SignalAwareKeyboard aware(keyboard);
    Pc pc(aware);
    pc.clock.onRead = []() { endSignals::endIfPending(); };
    if (options.clock)
        Clock::parseStart(*options.clock, pc.clock, true);
    else
        startAtLocalTime(pc.clock);
    return hostRun::runProgram(pc, spec, options, program,
                               Backend{nullptr, [&keyboard]() { return keyboard.scriptEnded(); }});
}

}  // namespace

int hostRun::runHostWith(int argc, char** argv, const HostSpec& spec, const Program& program, ScreenBackend screen) {
    prepareProcess();
    setProgramName(spec.name);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ParseResult parsed = parseHostOptions(spec, args);
    if (!parsed.error.empty()) {
        writeErrorLine(parsed.error);
        return exitBadOptions;
    }
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const HostOptions& options = *parsed.options;
    if (std::string error = checkHostOptions(spec, options); !error.empty()) {
        writeErrorLine(error);
        return exitBadOptions;
    }
    if (spec.beforeStart) {
        if (const std::optional<int> status = spec.beforeStart(options)) return *status;
    }
    if (!spec.screen) return runConsole(spec, options, program);
    if (!options.keys && !screen) {
        say(spec, "this program shows its screen only from a key script here: give --keys");
        return exitBadOptions;
    }

    endSignals::install();
    const int status = options.keys ? runHeadless(spec, options, program) : screen(spec, options, program);
    endSignals::uninstall();
    if (endedBySignal != 0) endSignals::raiseDefault(endedBySignal);
    return status;
}

int runConsoleHost(int argc, char** argv, const HostSpec& spec, const Program& program) {
    return hostRun::runHostWith(argc, argv, spec, program, nullptr);
}

}  // namespace platform
