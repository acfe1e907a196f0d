// Signal handlers may only touch what is ready for them: the flags below, the
// terminal's modes and sequences, and the last screen, written with write()
// and set with tcsetattr().
#include "host/end_signals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/pc.h"
#include "pc/text_screen.h"

namespace platform::endSignals {
namespace {

// The signals that ask a program to end: onEnd records the first, and the program is to look by
// pending or endIfPending. The same set is the mask of every handler set here.
constexpr int endList[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                           SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
// Faults and aborts: onCrash puts the terminal back and lets the signal's default action end the
// process.
constexpr int crashList[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU};
// Stop and continue from the terminal: onStop hands the terminal back before stopping and takes it
// again on SIGCONT.
constexpr int stopList[] = {SIGTSTP, SIGCONT};

// How long a program may go without looking before a second end signal
// ends it at once.
constexpr long patienceSeconds = 2;

// The first end signal not yet acted on, 0 for none; later signals never replace it.
volatile sig_atomic_t pendingSignal = 0;
// The monotonic second at which pendingSignal was set, which onEnd measures patience from.
volatile sig_atomic_t pendingSince = 0;
// Set by setTerminal and cleared by clearTerminal and emergencyRestore; handlers touch the
// terminal only while it is 1.
volatile sig_atomic_t terminalTaken = 0;
// Set when SIGCONT takes the terminal again; takeRedraw reads and clears it.
volatile sig_atomic_t redrawWanted = 0;
bool installed = false;

// Filled by setTerminal, so that handlers only copy bytes and modes that are already prepared.
termios originalModes{}, runningModes{};
char leaveSequence[256], enterSequence[256];
std::size_t leaveLength = 0, enterLength = 0;
// Room for three UTF-8 bytes a cell and one line end a row, plus one byte.
char lastScreen[TextScreen::rows * (TextScreen::cols * 3 + 1) + 1];
volatile std::size_t lastScreenLength = 0;

// The actions in force before install, by signal number, which uninstall puts back.
struct sigaction saved[NSIG];

// Whole seconds suffice: with a first signal at 100.9 s and a second at 102.1 s, 102 - 100 = 2 is
// not below patienceSeconds, so the program is ended.
long monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec);
}

// Uses plain write so that handlers can call it; it goes on after EINTR and after partial writes,
// and gives up on any other error or on a write of zero bytes.
void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

sigset_t endSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : endList) sigaddset(&set, sig);
    return set;
}

// The first end signal is only recorded. A second one within patienceSeconds is dropped; a later
// one means the program has not looked.
void onEnd(int sig) {
    if (pendingSignal == 0) {
        pendingSignal = sig;
        pendingSince = static_cast<sig_atomic_t>(monotonicSeconds());
        return;
    }
    if (monotonicSeconds() - pendingSince < patienceSeconds) return;
    // The program has not looked: it is stuck. End now.
    const int first = pendingSignal;
    // Saved because the calls below may change errno, which a handler must leave as it found it if
    // it returns.
    const int saveErrno = errno;
    emergencyRestore();
    // The first signal, not the latest, ends the process by its default action. If that action
    // leaves the process running, _exit ends it with 128 plus the number, 143 for SIGTERM.
    raiseDefault(first);
    errno = saveErrno;
    ::_exit(128 + first);
}

// The signal is blocked while its handler runs, so the raise takes effect once the handler
// returns, with the default action.
void onCrash(int sig) {
    emergencyRestore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Reapplies the running modes and the enter sequence only if the program holds the terminal; the
// screen itself is redrawn by whoever calls takeRedraw.
void takeTerminalAgain() {
    if (!terminalTaken) return;
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &runningModes);
    writeAll(enterSequence, enterLength);
    redrawWanted = 1;
}

// Both SIGTSTP and SIGCONT come here. For a stop the terminal is handed back first, and for a
// continue it is taken again.
void onStop(int sig) {
    const int saveErrno = errno;
    if (sig == SIGCONT) {
        takeTerminalAgain();
        errno = saveErrno;
        return;
    }
    // Leave sequence first, then the original modes, so the shell gets the terminal back as it was
    // before the program took it.
    if (terminalTaken) {
        writeAll(leaveSequence, leaveLength);
        ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &originalModes);
    }
    // Stop as SIGTSTP stops; SIGCONT (its handler takes the terminal again)
    // brings the process back here.
    struct sigaction stop {}, ours {};
    // SIGTSTP's default action is set only for this one stop. The signal is blocked while its own
    // handler runs, so it must be unblocked for the raise to stop the process before our action is
    // put back.
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &ours);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
    errno = saveErrno;
}

// SA_RESTART makes reads and writes interrupted by the handler resume instead of failing with
// EINTR; the action this replaces goes into saved[sig].
void setHandler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = endSet();  // one end at a time
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, &saved[sig]);
}

}  // namespace

// Calling it twice installs once; it clears any end signal or redraw left from an earlier run.
void install() {
    if (installed) return;
    installed = true;
    pendingSignal = 0;
    redrawWanted = 0;
    for (int sig : endList) setHandler(sig, onEnd);
    for (int sig : crashList) setHandler(sig, onCrash);
    for (int sig : stopList) setHandler(sig, onStop);
}

// Puts back exactly the actions install saved, and does nothing when none are installed.
void uninstall() {
    if (!installed) return;
    installed = false;
    for (int sig : endList) ::sigaction(sig, &saved[sig], nullptr);
    for (int sig : crashList) ::sigaction(sig, &saved[sig], nullptr);
    for (int sig : stopList) ::sigaction(sig, &saved[sig], nullptr);
}

// For a handler that something else installed, adds SA_RESTART. Default or ignored actions,
// actions that already restart and signals sigaction refuses are left as they are.
void restartCallsAfter(int sig) {
    struct sigaction action {};
    if (::sigaction(sig, nullptr, &action) != 0) return;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN || (action.sa_flags & SA_RESTART)) return;
    action.sa_flags |= SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

int pending() { return pendingSignal; }

// Turns a recorded end signal into ProgramEnd with status 128 plus its number, 130 for SIGINT. End
// signals are blocked first, so onEnd does not run while the stack unwinds.
void endIfPending() {
    if (const int sig = pendingSignal) {
        holdEnds();
        throw ProgramEnd{128 + sig, sig};
    }
}

void holdEnds() {
    sigset_t set = endSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

// The signal may be blocked, as it is inside a handler whose mask holds the end set; it then stays
// pending until the unblock, which delivers it with its default action.
void raiseDefault(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::raise(sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Each sequence is cut to 256 bytes and kept without a terminator, and the old last screen is
// dropped. terminalTaken is set last, after everything a handler reads.
void setTerminal(const termios& original, const termios& running, const char* leave, const char* enter) {
    originalModes = original;
    runningModes = running;
    leaveLength = std::min(std::strlen(leave), sizeof leaveSequence);
    std::memcpy(leaveSequence, leave, leaveLength);
    enterLength = std::min(std::strlen(enter), sizeof enterSequence);
    std::memcpy(enterSequence, enter, enterLength);
    lastScreenLength = 0;
    terminalTaken = 1;
}

void setLastScreen(const char* text, unsigned long length) {
    lastScreenLength = 0;  // a handler meanwhile prints nothing rather than half
    // Text longer than the buffer is cut to its size.
    const std::size_t n = std::min<std::size_t>(length, sizeof lastScreen);
    std::memcpy(lastScreen, text, n);
    lastScreenLength = n;
}

// After this call no handler restores or retakes the terminal.
void clearTerminal() { terminalTaken = 0; }

// terminalTaken is cleared first, so a signal or crash during the restore returns at once. The
// last screen is written after the original modes are back in force.
void emergencyRestore() {
    if (!terminalTaken) return;
    terminalTaken = 0;
    writeAll(leaveSequence, leaveLength);
    ::tcsetattr(STDOUT_FILENO, TCSADRAIN, &originalModes);
    writeAll(lastScreen, lastScreenLength);
}

// Reports a redraw once and clears the flag, so one SIGCONT gives one redraw.
bool takeRedraw() {
    if (!redrawWanted) return false;
    redrawWanted = 0;
    return true;
}

}  // namespace platform::endSignals
