// The plain console: the pipe form over bytes, and the terminal form.
//
// The terminal form leaves the terminal in its own canonical mode for line
// input and switches to a raw mode (no line buffering, no echo, no signal
// keys) only for the time it takes to read one key. Escape sequences it
// understands as PC keys:
//   ESC [ A/B/C/D        Up, Down, Right, Left
//   ESC [ H, ESC [ F     Home, End (also ESC O H, ESC O F, ESC [ 1~, ESC [ 4~)
//   ESC [ 2~, 3~, 5~, 6~ Ins, Del, PgUp, PgDn
//   ESC O P .. ESC O S   F1 to F4;  ESC [ 15~ .. ESC [ 21~  F5 to F10
//   ESC [ Z              Shift+Tab
// On a terminal, bytes show as their code page 437 glyphs (controls too,
// but BEL, BS, TAB, LF and CR).
// After a line has been read on a terminal it writes ESC [ A (cursor up):
// the terminal's echo of Enter went down a line, where the PC's echo of the
// closing CR stays on the line of the input. Ctrl+C in the middle of a line
// (the terminal's interrupt) ends the input as the end of the input does.
#include "console/console.h"
#include "failure/failure_line.h"

#include "pc/cp437.h"
#include "pc/key.h"

#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// A line up to LF (or the end of the input after some bytes), without the LF
// and a CR before it, cut to what fits in an area of `areaBytes` bytes with
// its closing CR. Nothing when the input has ended before the line began.
// What does not fit is read and dropped as it comes: a line without end
// holds no more memory than the area.
template <typename NextByte>
std::optional<std::string> gatherLine(NextByte next, std::size_t areaBytes) {
    const std::size_t room = areaBytes > 0 ? areaBytes - 1 : 0;
    std::string line;
    bool any = false;
    bool crLast = false;  // the last byte taken or dropped was a CR
    for (std::optional<unsigned char> byte = next(); byte; byte = next()) {
        any = true;
        if (*byte == '\n') break;
        crLast = *byte == '\r';
        if (line.size() < room + 1) line.push_back(static_cast<char>(*byte));
    }
    if (!any) return std::nullopt;
    if (crLast && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > room) line.resize(room);
    return line;
}

// Control characters of a line for the error stream show as "?".
std::string plainLine(std::string_view line) { return harmless(line); }

}  // namespace

// ---- the pipe form ----------------------------------------------------------

void ByteConsole::write(std::string_view text) { emit(text); }

std::optional<std::string> ByteConsole::readLine(std::size_t areaBytes) {
    std::optional<std::string> line = gatherLine([this] { return nextByte(); }, areaBytes);
    if (line) {
        emit(*line);
        emit("\r");
    }
    return line;
}

void ByteConsole::report(std::string_view line, bool repeatsConsole) {
    emitError(plainLine(line), repeatsConsole);
}

std::optional<unsigned char> ByteConsole::readKey() {
    std::optional<unsigned char> byte = nextByte();
    if (byte) emit(std::string_view(reinterpret_cast<const char*>(&*byte), 1));
    return byte;
}

std::optional<unsigned char> MemoryConsole::nextByte() {
    if (next_ >= input_.size()) return std::nullopt;
    return static_cast<unsigned char>(input_[next_++]);
}

void MemoryConsole::emit(std::string_view text) { output_.append(text); }

void MemoryConsole::emitError(std::string_view line, bool) { errors_.append(line).append("\n"); }

// ---- standard input and output ----------------------------------------------

namespace {

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // output gone: nothing more can be shown
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// One byte of standard input; nothing at its end or on a read failure.
std::optional<unsigned char> readByte() {
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

// Text for standard output. On a terminal every byte shows as the PC shows
// it: BEL, BS, TAB, LF and CR do their work, every other code is its code
// page 437 glyph, so no byte of a file can reach the terminal as a control.
void show(std::string_view text) {
    static const bool terminal = isatty(STDOUT_FILENO);
    if (!terminal) {
        writeAll(STDOUT_FILENO, text);
        return;
    }
    std::string glyphs;
    for (char c : text) {
        auto code = static_cast<std::uint8_t>(c);
        bool plain = (code >= 32 && code < 127) || code == 7 || code == 8 || code == 9 ||
                     code == 10 || code == 13;
        glyphs += plain ? std::string(1, c) : cp437ToUtf8(code);
    }
    writeAll(STDOUT_FILENO, glyphs);
}

// True when standard error shows on the same terminal as standard output.
bool errorsShareConsole() {
    static const bool shared = [] {
        struct stat out {}, err {};
        return isatty(STDOUT_FILENO) && isatty(STDERR_FILENO) && fstat(STDOUT_FILENO, &out) == 0 &&
               fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
    }();
    return shared;
}

// A line for standard error, unless the terminal has shown it already.
void showError(std::string_view line, bool repeatsConsole) {
    if (repeatsConsole && errorsShareConsole()) return;
    std::string text(line);
    text += '\n';
    writeAll(STDERR_FILENO, text);
}

// The pipe form reads its input in blocks: nothing else reads standard input.
class PipeConsole : public ByteConsole {
protected:
    std::optional<unsigned char> nextByte() override {
        if (next_ == held_) {
            ssize_t n;
            do n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
            while (n < 0 && errno == EINTR);
            if (n <= 0) return std::nullopt;
            held_ = static_cast<std::size_t>(n);
            next_ = 0;
        }
        return buffer_[next_++];
    }
    void emit(std::string_view text) override { show(text); }
    void emitError(std::string_view line, bool repeatsConsole) override { showError(line, repeatsConsole); }

private:
    std::array<unsigned char, 4096> buffer_{};
    std::size_t held_ = 0, next_ = 0;
};

struct EscapeKey {
    std::string_view sequence;  // the bytes after ESC
    unsigned char scanCode;
};

// clang-format off
constexpr std::array<EscapeKey, 32> escapeKeys{{
    // Cursor keys: normal and application mode.
    {"[A", scan::up}, {"[B", scan::down}, {"[C", scan::right}, {"[D", scan::left},
    {"OA", scan::up}, {"OB", scan::down}, {"OC", scan::right}, {"OD", scan::left},
    // Home and End, Ins, Del, PgUp, PgDn, Shift+Tab.
    {"[H", scan::home}, {"[F", scan::end}, {"OH", scan::home}, {"OF", scan::end},
    {"[1~", scan::home}, {"[7~", scan::home}, {"[4~", scan::end}, {"[8~", scan::end},
    {"[2~", scan::ins}, {"[3~", scan::del}, {"[5~", scan::pgUp}, {"[6~", scan::pgDn}, {"[Z", scan::shiftTab},
    // F1 to F10.
    {"OP", scan::f(1)}, {"OQ", scan::f(2)}, {"OR", scan::f(3)}, {"OS", scan::f(4)}, {"[11~", scan::f(1)},
    {"[15~", scan::f(5)}, {"[17~", scan::f(6)}, {"[18~", scan::f(7)}, {"[19~", scan::f(8)},
    {"[20~", scan::f(9)}, {"[21~", scan::f(10)},
}};
// clang-format on

// The terminal's settings as they were before the first raw read; restored
// after every key and, should the program end in the middle of one, at exit.
termios savedSettings{};
bool settingsSaved = false;

void restoreTerminal() {
    if (settingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

// While a key is read in raw mode: the settings to give back to the terminal
// at a signal, and the raw ones to take again after a suspension. Written
// before `rawActive` is set, read only by the signal handlers.
termios cookedSettings{};
termios rawSettings{};
volatile std::sig_atomic_t rawActive = 0;

// A signal that ends the program: the terminal gets its settings back, then
// the signal ends the program as it would have without this handler.
extern "C" void endWithTerminalRestored(int signal) {
    if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &cookedSettings);
    struct sigaction original {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    sigaction(signal, &original, nullptr);
    raise(signal);  // delivered with the default action once this returns
}

// Ctrl+Z: the terminal gets its settings back while the program is stopped,
// and the raw ones again when it goes on.
extern "C" void suspendWithTerminalRestored(int) {
    const int saved = errno;
    if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &cookedSettings);
    struct sigaction action {}, mine {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, &mine);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
    errno = saved;
}

// Installs the handlers above for each signal whose action is the default
// (one that the caller set to be ignored stays ignored).
void catchTerminalSignals() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGTSTP}) {
        struct sigaction before {}, catching {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
        catching.sa_handler = signal == SIGTSTP ? suspendWithTerminalRestored : endWithTerminalRestored;
        sigemptyset(&catching.sa_mask);
        catching.sa_flags = SA_RESTART;
        sigaction(signal, &catching, nullptr);
    }
}

// Raw mode for as long as it lives: no line buffering, no echo; Ctrl+C and
// Ctrl+\ arrive as keys, Ctrl+Z still suspends. The settings before it come
// back when it ends.
class RawMode {
public:
    RawMode() {
        if (tcgetattr(STDIN_FILENO, &before_) != 0) return;
        if (!settingsSaved) {
            savedSettings = before_;
            settingsSaved = true;
            std::atexit(restoreTerminal);
        }
        termios raw = before_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_lflag |= ISIG;
        raw.c_cc[VINTR] = _POSIX_VDISABLE;
        raw.c_cc[VQUIT] = _POSIX_VDISABLE;
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        cookedSettings = before_;
        rawSettings = raw;
        rawActive = 1;
        active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
        if (!active_) rawActive = 0;
    }
    ~RawMode() {
        if (!active_) return;
        rawActive = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &before_);
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

private:
    termios before_{};
    bool active_ = false;
};

// Ctrl+C typed during the terminal's own line input: the terminal sends the
// interrupt signal, which is caught for as long as this lives, so that the
// line input ends as the end of the input does and the program ends as it
// sees fit, rather than being killed. An interrupt that the program's caller
// has set to be ignored stays ignored.
volatile std::sig_atomic_t interruptCaught = 0;

extern "C" void noteInterrupt(int) { interruptCaught = 1; }

class InterruptCatch {
public:
    InterruptCatch() {
        interruptCaught = 0;
        sigemptyset(&interruptOnly_);
        sigaddset(&interruptOnly_, SIGINT);
        // Blocked except while waiting for input, so that an interrupt
        // between the test of the flag and the wait is not lost.
        sigprocmask(SIG_BLOCK, &interruptOnly_, &maskBefore_);
        struct sigaction catching {};
        catching.sa_handler = noteInterrupt;
        sigemptyset(&catching.sa_mask);
        catching.sa_flags = 0;  // no restart: the wait returns at the interrupt
        sigaction(SIGINT, nullptr, &actionBefore_);
        if (actionBefore_.sa_handler != SIG_IGN)
            installed_ = sigaction(SIGINT, &catching, nullptr) == 0;
        waitMask_ = maskBefore_;
        sigdelset(&waitMask_, SIGINT);
    }
    ~InterruptCatch() {
        // Unblocked first, so that an interrupt still pending reaches the
        // catcher, not the action before it.
        sigprocmask(SIG_SETMASK, &maskBefore_, nullptr);
        if (installed_) sigaction(SIGINT, &actionBefore_, nullptr);
    }
    InterruptCatch(const InterruptCatch&) = delete;
    InterruptCatch& operator=(const InterruptCatch&) = delete;

    bool caught() const { return interruptCaught != 0; }

    // One byte of standard input; nothing at its end, on a read failure or
    // once an interrupt has come.
    std::optional<unsigned char> nextByte() {
        for (;;) {
            if (caught()) return std::nullopt;
            pollfd waiting{STDIN_FILENO, POLLIN, 0};
            int ready = ppoll(&waiting, 1, nullptr, &waitMask_);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return std::nullopt;
            return readByte();
        }
    }

private:
    sigset_t interruptOnly_{};
    sigset_t maskBefore_{};
    sigset_t waitMask_{};
    struct sigaction actionBefore_ {};
    bool installed_ = false;
};

class TerminalConsole : public Console {
public:
    void write(std::string_view text) override { show(text); }
    void report(std::string_view line, bool repeatsConsole) override { showError(plainLine(line), repeatsConsole); }

    std::optional<std::string> readLine(std::size_t areaBytes) override {
        // The terminal has echoed the line and its Enter already, or ^C.
        InterruptCatch interrupt;
        std::optional<std::string> line =
            gatherLine([&interrupt] { return interrupt.nextByte(); }, areaBytes);
        if (interrupt.caught()) return std::nullopt;
        if (line && isatty(STDOUT_FILENO)) writeAll(STDOUT_FILENO, "\x1b[A");
        return line;
    }

    std::optional<unsigned char> readKey() override {
        if (pendingScanCode_) {
            unsigned char code = *pendingScanCode_;
            pendingScanCode_.reset();
            return code;
        }
        std::optional<unsigned char> byte = rawKey();
        if (!byte) return std::nullopt;
        if (*byte == ascii::ctrlC) {  // Ctrl+C ends the program, as Ctrl+Break does
            write("^C\r\n");
            return std::nullopt;
        }
        if (*byte == ascii::escape) {
            if (std::optional<unsigned char> code = escapeSequence()) {
                pendingScanCode_ = *code;
                return 0;
            }
        }
        if (*byte == ascii::del) byte = ascii::backspace;  // the Backspace key of the PC
        write(std::string_view(reinterpret_cast<const char*>(&*byte), 1));
        return byte;
    }

private:
    // Reads one byte with the terminal in raw mode.
    std::optional<unsigned char> rawKey() {
        RawMode raw;
        return readByte();
    }

    // After an ESC: the rest of an escape sequence that arrives with it, as
    // the scan code of a PC key. Nothing for the Esc key alone.
    std::optional<unsigned char> escapeSequence() {
        std::string sequence;
        RawMode raw;
        while (sequence.size() < 8) {
            pollfd waiting{STDIN_FILENO, POLLIN, 0};
            int ready;
            do ready = poll(&waiting, 1, 50);
            while (ready < 0 && errno == EINTR);
            if (ready <= 0) break;
            std::optional<unsigned char> byte = readByte();
            if (!byte) break;
            sequence.push_back(static_cast<char>(*byte));
            bool finalByte = sequence.size() >= 2 && *byte >= 0x40 && *byte <= 0x7e;
            if (finalByte) break;
        }
        if (sequence.empty()) return std::nullopt;
        for (const EscapeKey& key : escapeKeys)
            if (key.sequence == sequence) return key.scanCode;
        return 0;  // a key the PC does not have
    }

    std::optional<unsigned char> pendingScanCode_;
};

}  // namespace

std::unique_ptr<Console> standardConsole() {
    // A reader of standard output that goes away (the far end of a pipe)
    // must not end the program in the middle of writing its files: what is
    // shown after that is simply lost.
    std::signal(SIGPIPE, SIG_IGN);
    if (isatty(STDIN_FILENO)) {
        catchTerminalSignals();
        return std::make_unique<TerminalConsole>();
    }
    return std::make_unique<PipeConsole>();
}

}  // namespace platform
