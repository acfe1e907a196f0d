// ncurses (wide) is used for: raw mode without echo, keypad decoding with a
// short ESCDELAY and the key sequences bound with define_key, drawing the
// 80 x 25 cells with add_wch, the cursor with curs_set, beep, flushinp, and
// endwin to give the terminal back. terminfo gives the test for cursor
// addressing (cup) and the sequences with which a signal handler leaves and
// re-enters the full screen (rmcup, cnorm, sgr0, rmkx; smcup, smkx).
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include "terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "pc/cp437.h"
#include "host/end_signals.h"
#include "pc/pc.h"
#include "terminal_caps.h"
#include "terminal/terminal_keys.h"

namespace platform {
namespace {

void restoreAtExit() { endSignals::emergencyRestore(); }

// Attribute byte to the terminal's video attribute: a light grey background
// (reverse video, 0x70 and 0x78) is reverse, everything else is normal.
attr_t videoOf(std::uint8_t attribute) {
    return (attribute & 0x70) == 0x70 ? A_REVERSE : A_NORMAL;
}

// A terminal whose character set lacks a glyph gets the line-drawing
// characters of its own for the frames, and "?" for other glyphs.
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

// The glyph in the locale's multibyte character set; empty when it has none.
std::string inLocale(char32_t u) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(u), &state);
    if (n == static_cast<std::size_t>(-1)) return {};
    return std::string(bytes, n);
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(const TextScreen& screen, std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "standard input and output are not a terminal (use --keys SCRIPT to run without one)";
        return nullptr;
    }
    std::setlocale(LC_CTYPE, "");
    error = unsuitableTerminal();
    if (!error.empty()) return nullptr;

    std::unique_ptr<Terminal> t(new Terminal(screen));
    t->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    for (int code = 0; code < 256; ++code)
        t->localeHas_[code] = code < 128 || t->utf8_ || !inLocale(cp437ToUnicode(static_cast<std::uint8_t>(code))).empty();

    termios original{};
    ::tcgetattr(STDOUT_FILENO, &original);
    // The host's signal handlers are in place, so ncurses leaves the
    // signals to them.
    if (!newterm(nullptr, stdout, stdin)) {
        error = "cannot use the terminal (TERM=" + std::string(std::getenv("TERM")) + ")";
        return nullptr;
    }
    t->open_ = true;
    // ncurses catches SIGWINCH without SA_RESTART: a resize would break a
    // write to a slow pipe or printer device in two.
    endSignals::restartCallsAfter(SIGWINCH);
    static bool atexitDone = false;
    if (!atexitDone) atexitDone = std::atexit(restoreAtExit) == 0;

    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(25);
    int customCode = KEY_MAX + 1;
    for (int i = 0; i < keySequenceCount; ++i) {
        const KeySequence& s = keySequences[i];
        int code = key_defined(s.sequence);
        if (code < 0) continue;  // clashes with a longer sequence the terminal knows
        if (code == 0) {
            // A code of our own that no key of the terminal's description
            // (its extended keys among them) already has.
            while (char* taken = keybound(customCode, 0)) {
                std::free(taken);
                ++customCode;
            }
            code = customCode++;
            define_key(s.sequence, code);
        }
        t->boundKeys_.emplace(code, Key::scan(s.scanCode));
    }
    t->draw(true);

    termios running{};
    ::tcgetattr(STDOUT_FILENO, &running);
    const std::string leave = terminalCapability("sgr0") + terminalCapability("cnorm") + terminalCapability("rmkx") + terminalCapability("rmcup");
    const std::string enter = terminalCapability("smcup") + terminalCapability("smkx");
    endSignals::setTerminal(original, running, leave.c_str(), enter.c_str());
    const std::string last = t->lastScreenText();
    endSignals::setLastScreen(last.data(), last.size());
    return t;
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
    if (!open_) return;
    draw(false);
    open_ = false;
    endSignals::clearTerminal();
    endwin();
    std::fputs(lastScreenText().c_str(), stdout);
    std::fflush(stdout);
}

std::string Terminal::lastScreenText() const {
    std::string text, blankRows;
    for (int row = 0; row < TextScreen::rows; ++row) {
        std::string line;
        std::size_t kept = 0;
        for (int col = 0; col < TextScreen::cols; ++col) {
            const std::uint8_t ch = screen_.cell(row, col).ch;
            if (ch == 0 || ch == ' ') {
                line += ' ';
                continue;
            }
            const std::string glyph = localeHas_[ch] ? inLocale(cp437ToUnicode(ch)) : std::string();
            line += glyph.empty() ? std::string("?") : glyph;
            kept = line.size();
        }
        line.resize(kept);
        if (line.empty()) {
            blankRows += '\n';
            continue;
        }
        text += blankRows + line + '\n';
        blankRows.clear();
    }
    return text;
}

void Terminal::show() {
    endSignals::endIfPending();
    draw(false);
}

// While the terminal is smaller than the screen, it shows the size needed and
// the size it has. Returns false when the terminal is large enough.
bool Terminal::drawTooSmall(bool everything) {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (rows >= neededRows && cols >= neededCols) return false;
    if (tooSmall_ && !everything && rows == smallRows_ && cols == smallCols_) return true;
    tooSmall_ = true;
    smallRows_ = rows;
    smallCols_ = cols;
    werase(stdscr);
    const std::string text = "The screen needs a terminal of " + std::to_string(neededCols) + " x " +
                             std::to_string(neededRows) + " or more; this one is " + std::to_string(cols) + " x " +
                             std::to_string(rows) + ". Enlarge it to go on.";
    mvwaddnstr(stdscr, 0, 0, text.c_str(), -1);
    curs_set(0);
    drawnCursor_ = -1;
    wrefresh(stdscr);
    return true;
}

void Terminal::draw(bool everything) {
    if (!open_) return;
    if (endSignals::takeRedraw()) {
        // Back from a stop: the terminal was someone else's meanwhile.
        everything = true;
        drawnCursor_ = -1;
        tooSmall_ = false;
    }
    if (drawTooSmall(everything)) return;
    if (tooSmall_) {
        tooSmall_ = false;
        everything = true;
    }
    int cursor = !screen_.cursorShown() ? 0 : screen_.cursorFirstLine() <= 4 ? 2 : 1;  // block or line
    if (!everything && screen_.version() == drawnVersion_ && cursor == drawnCursor_) return;
    if (everything) clearok(curscr, TRUE);
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int col = 0; col < TextScreen::cols; ++col) {
            const TextScreen::Cell& c = screen_.cell(row, col);
            attr_t video = videoOf(c.attr);
            char32_t u = c.ch == 0 ? U' ' : cp437ToUnicode(c.ch);
            const cchar_t* plain = nullptr;
            if (!localeHas_[c.ch]) {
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
    if (drawnCursor_ == -1) curs_set(cursor == 0 ? 1 : 0);  // ncurses sends only a change
    curs_set(cursor);
    wrefresh(stdscr);
    drawnVersion_ = screen_.version();
    drawnCursor_ = cursor;

    const std::string last = lastScreenText();
    endSignals::setLastScreen(last.data(), last.size());
}

std::optional<Key> Terminal::read(int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) {
        // No key within the time, or no terminal any more: its input ended
        // or failed (a closed window, a pseudo-terminal whose other side is
        // gone). The latter ends the program as a hang-up would, rather than
        // asking again and again.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            endSignals::holdEnds();
            throw ProgramEnd{128 + SIGHUP, SIGHUP};
        }
        nothingRead_ = true;
        return std::nullopt;
    }
    nothingRead_ = false;
    std::optional<Key> key;
    if (result == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            draw(true);
            return std::nullopt;
        }
        auto bound = boundKeys_.find(static_cast<int>(ch));
        key = bound != boundKeys_.end() ? std::optional<Key>(bound->second) : pcKeyForKeyCode(static_cast<int>(ch));
    } else {
        key = pcKeyForCharacter(static_cast<char32_t>(ch));
    }
    // Keys typed while the screen cannot be seen are not the program's;
    // Ctrl+C still is.
    if (tooSmall_ && key != Key::character(ascii::ctrlC)) return std::nullopt;
    return key;
}

Key Terminal::readKey() {
    if (!pushedBack_.empty()) {
        draw(false);
        Key k = pushedBack_.front();
        pushedBack_.pop_front();
        return k;
    }
    while (true) {
        endSignals::endIfPending();
        draw(false);
        // A short limit, so that a signal is seen while waiting.
        if (std::optional<Key> k = read(100)) return *k;
    }
}

bool Terminal::keyWaiting() {
    draw(false);
    endSignals::endIfPending();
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
    show();
    beep();
}

}  // namespace platform
