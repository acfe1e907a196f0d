// The PC a program runs on: its screen, keyboard, speaker, clock and program
// control. Drives, the printer and the diskette are made by each program's
// own start from the host options, so a program links only what it uses.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"

namespace platform {

// Thrown to end the program from wherever it stands; the host catches it,
// writes what it must (screen and events files), restores the terminal and
// returns `status` from main. Programs never catch it.
struct ProgramEnd {
    int status = 0;
    int signal = 0;  // the signal that ended it, raised again once all is done
};

enum class ExecResult {
    notFound,  // no such file
    failed,    // the file is there but could not be started
};

// The PC's clock as the programs read it: the clock itself, and a hook that
// runs whenever the program reads the date or the time. A program that waits
// by watching the clock (a pause) has the terminal show what it wrote before
// the wait; nothing else changes.
class PcClock : public Clock {
public:
    explicit PcClock(const Clock& clock) : Clock(clock) {}
    // Taking another clock's moment keeps the hook.
    PcClock& operator=(const Clock& clock) {
        Clock::operator=(clock);
        return *this;
    }
    std::string date() {
        if (onRead) onRead();
        return Clock::date();
    }
    std::string time() {
        if (onRead) onRead();
        return Clock::time();
    }
    std::function<void()> onRead;
};

class Pc {
public:
    TextScreen screen;
    PcClock clock{Clock::realTime()};

    explicit Pc(Keyboard& keyboard) : keyboard_(keyboard) {}
    virtual ~Pc() = default;

    Keyboard& keyboard() { return keyboard_; }

    // A tone of `frequency` Hz for `ticks` clock ticks (18.2 a second).
    void tone(int frequency, int ticks);
    // The system's beep (a key refused by line input).
    void beep();
    // Sets the time of day of the program's own clock.
    void setTimeOfDay(int hours, int minutes, int seconds);

    // Ends the program normally with `status`.
    [[noreturn]] void exit(int status);
    // Stops the program at once with a short notice on the screen (Ctrl+C,
    // a key during printing, an unexpected failure): "Break" on a new line
    // at the cursor; the exit status is 1.
    [[noreturn]] void stop();
    // Starts the executable at `hostPath` in place of this program. Returns
    // only when it could not be started, and then without side effects:
    // notFound when there is no such file, failed when it is no program the
    // host can run.
    ExecResult exec(const std::string& hostPath);

    // Everything that happened, in the words of the events file
    // ("tone 50 3", "beep", "settime 10:15:00", "exec PATH", "stop",
    // "exit 0").
    const std::vector<std::string>& events() const { return events_; }
    void record(std::string event);

    // Called by the host: what to do before the process is replaced (write
    // the screen and events files, restore the terminal), and how a tone and
    // the beep sound on the backend. Unset hooks do nothing.
    std::function<void()> beforeExec;
    // What the process changed of what it inherited (the host's signal
    // actions), put back once everything is written, just before the process
    // is replaced.
    std::function<void()> restoreInherited;
    // How the process is replaced: execv by default; returns only on a
    // failure, with errno set.
    std::function<void(const std::string& hostPath)> replaceProcess;
    std::function<void(int frequency, int ticks)> sound;
    std::function<void()> bell;
    // Set by the program's start: work that must be done once the program
    // has ended, in whatever way, before the end is recorded (a PDF printer
    // puts its pages in place). False when it failed, its reason noted for
    // the user; a run that would end with status 0 then ends with 1.
    std::function<bool()> atEnd;

    // The notice that `stop` leaves on the screen.
    static constexpr const char* stopNotice = "Break";
    // The exit status of a stop.
    static constexpr int stopStatus = 1;

private:
    Keyboard& keyboard_;
    std::vector<std::string> events_;
};

}  // namespace platform
