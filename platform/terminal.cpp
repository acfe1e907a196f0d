// ncurses (wide) is used for: raw mode without echo, keypad decoding with a
// short ESCDELAY, drawing the 80 x 25 cells with add_wch, the cursor with
// curs_set, beep, flushinp, and endwin to give the terminal back.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/screen_file.h"
#include "platform/terminal_keys.h"

namespace platform {
namespace {

// While a terminal is taken: the last drawn screen as text, kept ready for a
// signal handler, which may only write it out.
Terminal* activeTerminal = nullptr;
char lastScreen[TextScreen::rows * (TextScreen::cols * 3 + 1) + 1];
std::size_t lastScreenLength = 0;
volatile std::sig_atomic_t pendingSignal = 0;

constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction savedActions[NSIG];

// Gives the terminal back from a signal handler or atexit: endwin and the
// last screen, nothing else.
void emergencyRestore() {
    if (!activeTerminal) return;
    activeTerminal = nullptr;
    endwin();
    if (lastScreenLength > 0) {
        ssize_t ignored = ::write(STDOUT_FILENO, lastScreen, lastScreenLength);
        (void)ignored;
    }
}

void onQuitSignal(int sig) {
    if (pendingSignal == 0) {
        // The key wait ends the program in good order, files and all.
        pendingSignal = sig;
        return;
    }
    // A second signal: the program is not waiting for keys; end now.
    emergencyRestore();
    ::_exit(128 + sig);
}

void onCrashSignal(int sig) {
    emergencyRestore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void setHandler(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, &savedActions[sig]);
}

void restoreAtExit() { emergencyRestore(); }

// Attribute byte to the terminal's video attribute: a light grey background
// (reverse video, 0x70 and 0x78) is reverse, everything else is normal.
attr_t videoOf(std::uint8_t attribute) {
    return (attribute & 0x70) == 0x70 ? A_REVERSE : A_NORMAL;
}

// A terminal that cannot show Unicode gets the line-drawing characters of
// its own character set for the frames, and "?" for other glyphs.
struct PlainGlyph {
    std::uint8_t code;
    const cchar_t* glyph;
};

const cchar_t* plainGlyph(std::uint8_t code) {
    const PlainGlyph table[] = {
        {179, WACS_VLINE},      {196, WACS_HLINE},      {218, WACS_ULCORNER},   {191, WACS_URCORNER},
        {192, WACS_LLCORNER},   {217, WACS_LRCORNER},   {195, WACS_LTEE},       {180, WACS_RTEE},
        {194, WACS_TTEE},       {193, WACS_BTEE},       {197, WACS_PLUS},       {186, WACS_D_VLINE},
        {205, WACS_D_HLINE},    {201, WACS_D_ULCORNER}, {187, WACS_D_URCORNER}, {200, WACS_D_LLCORNER},
        {188, WACS_D_LRCORNER}, {219, WACS_BLOCK},      {221, WACS_BLOCK},      {222, WACS_BLOCK},
        {176, WACS_CKBOARD},    {177, WACS_CKBOARD},    {178, WACS_CKBOARD},    {16, WACS_RARROW},
        {17, WACS_LARROW},      {30, WACS_UARROW},      {31, WACS_DARROW},      {248, WACS_DEGREE},
    };
    for (const PlainGlyph& p : table)
        if (p.code == code) return p.glyph;
    return nullptr;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(const TextScreen& screen, std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "standard input and output are not a terminal (use --keys SCRIPT to run without one)";
        return nullptr;
    }
    std::setlocale(LC_CTYPE, "");
    std::unique_ptr<Terminal> t(new Terminal(screen));
    t->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    // Our handlers first, so that ncurses leaves these signals to us.
    pendingSignal = 0;
    for (int sig : quitSignals) setHandler(sig, onQuitSignal);
    for (int sig : crashSignals) setHandler(sig, onCrashSignal);
    if (!newterm(nullptr, stdout, stdin)) {
        for (int sig : quitSignals) ::sigaction(sig, &savedActions[sig], nullptr);
        for (int sig : crashSignals) ::sigaction(sig, &savedActions[sig], nullptr);
        error = "cannot use the terminal (is TERM set?)";
        return nullptr;
    }
    t->open_ = true;
    activeTerminal = t.get();
    static bool atexitDone = false;
    if (!atexitDone) atexitDone = std::atexit(restoreAtExit) == 0;

    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(25);
    int customCode = KEY_MAX + 1;
    for (int i = 0; i < extraKeySequenceCount; ++i) {
        const KeySequence& s = extraKeySequences[i];
        int code = key_defined(s.sequence);
        if (code < 0) continue;  // clashes with a longer sequence the terminal knows
        if (code == 0) {
            code = customCode++;
            define_key(s.sequence, code);
        }
        t->extraKeys_.emplace(code, Key::scan(s.scanCode));
    }
    t->draw(true);
    return t;
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
    if (!open_) return;
    open_ = false;
    draw(false);
    activeTerminal = nullptr;
    endwin();
    for (int sig : quitSignals) ::sigaction(sig, &savedActions[sig], nullptr);
    for (int sig : crashSignals) ::sigaction(sig, &savedActions[sig], nullptr);
    std::fputs(screenRowsText(screen_).c_str(), stdout);
    std::fflush(stdout);
}

void Terminal::draw(bool everything) {
    if (!open_) return;
    int cursor = !screen_.cursorShown() ? 0 : screen_.cursorFirstLine() <= 4 ? 2 : 1;  // block or line
    if (!everything && screen_.version() == drawnVersion_ && cursor == drawnCursor_) return;
    if (everything) clearok(curscr, TRUE);
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int col = 0; col < TextScreen::cols; ++col) {
            const TextScreen::Cell& c = screen_.cell(row, col);
            attr_t video = videoOf(c.attr);
            char32_t u = c.ch == 0 ? U' ' : cp437ToUnicode(c.ch);
            const cchar_t* plain = nullptr;
            if (!utf8_ && u >= 128) {
                plain = plainGlyph(c.ch);
                if (!plain) u = U'?';
            }
            cchar_t cell;
            if (plain) {
                cell = *plain;
                cell.attr |= video;
            } else {
                wchar_t text[2] = {static_cast<wchar_t>(u), L'\0'};
                setcchar(&cell, text, video, 0, nullptr);
            }
            mvwadd_wch(stdscr, row, col, &cell);  // the last cell reports ERR; it is drawn
        }
    }
    wmove(stdscr, screen_.cursorRow(), screen_.cursorCol());
    curs_set(cursor);
    wrefresh(stdscr);
    drawnVersion_ = screen_.version();
    drawnCursor_ = cursor;

    std::string rows = screenRowsText(screen_);
    lastScreenLength = std::min(rows.size(), sizeof lastScreen);
    std::memcpy(lastScreen, rows.data(), lastScreenLength);
}

void Terminal::endOnSignal() {
    if (int sig = pendingSignal) {
        pendingSignal = 0;
        throw ProgramEnd{128 + sig};
    }
}

std::optional<Key> Terminal::read(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) {
        nothingRead_ = true;
        return std::nullopt;
    }
    nothingRead_ = false;
    if (result == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            draw(true);
            return std::nullopt;
        }
        auto extra = extraKeys_.find(static_cast<int>(ch));
        if (extra != extraKeys_.end()) return extra->second;
        return pcKeyForKeyCode(static_cast<int>(ch));
    }
    return pcKeyForCharacter(static_cast<char32_t>(ch));
}

Key Terminal::readKey() {
    draw(false);
    if (!pushedBack_.empty()) {
        Key k = pushedBack_.front();
        pushedBack_.pop_front();
        return k;
    }
    while (true) {
        endOnSignal();
        // A short limit, so that a signal is seen while waiting.
        if (std::optional<Key> k = read(100)) return *k;
    }
}

bool Terminal::keyWaiting() {
    draw(false);
    endOnSignal();
    while (pushedBack_.empty()) {
        std::optional<Key> k = read(0);
        if (k)
            pushedBack_.push_back(*k);
        else if (nothingRead_)
            return false;
        // else a key the PC does not have, or a resize: look again
    }
    return true;
}

void Terminal::discardTypeAhead() {
    pushedBack_.clear();
    flushinp();
    do read(0);
    while (!nothingRead_);
}

void Terminal::bell() {
    if (!open_) return;
    draw(false);
    beep();
}

}  // namespace platform
