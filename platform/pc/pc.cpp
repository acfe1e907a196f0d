// The PC's speaker, clock setting and program control. Every one of them is
// recorded as an event, in the words of the events file.
#include "pc/pc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "devices/host_runnable.h"

namespace platform {
namespace {

std::string twoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

void Pc::record(std::string event) { events_.push_back(std::move(event)); }

void Pc::tone(int frequency, int ticks) {
    record("tone " + std::to_string(frequency) + ' ' + std::to_string(ticks));
    if (ticks > 0) clock.advanceTicks(ticks);
    if (sound) sound(frequency, ticks);
}

void Pc::beep() {
    record("beep");
    if (bell) bell();
}

void Pc::setTimeOfDay(int hours, int minutes, int seconds) {
    // DOS refuses a time that is no time of day and leaves the clock alone.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return;
    record("settime " + twoDigits(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(seconds));
    clock.setTime(hours, minutes, seconds);
}

void Pc::exit(int status) {
    record("exit " + std::to_string(status));
    throw ProgramEnd{status};
}

void Pc::stop() {
    // As the PC's BASIC did on Ctrl+Break: the notice on a line of its own,
    // the cursor below it.
    if (screen.cursorCol() != 0) screen.newLine();
    screen.write(stopNotice);
    screen.newLine();
    record("stop");
    record("exit " + std::to_string(stopStatus));
    throw ProgramEnd{stopStatus};
}

ExecResult Pc::exec(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ExecResult::notFound : ExecResult::failed;
    if (!hostCanRun(hostPath)) return ExecResult::failed;

    record("exec " + hostPath);
    if (beforeExec) beforeExec();
    std::fflush(nullptr);  // nothing written by this program may be lost
    restoreInheritedSignals();
    if (replaceProcess) {
        replaceProcess(hostPath);
    } else {
        char* argv[] = {const_cast<char*>(hostPath.c_str()), nullptr};
        ::execv(hostPath.c_str(), argv);
    }

    // Too late to go back: the files are written and the terminal is given
    // up. Say why and end.
    std::fprintf(stderr, "cannot start %s: %s\n", hostPath.c_str(), std::strerror(errno));
    throw ProgramEnd{1};
}

}  // namespace platform
