// The terminal backend: the text screen drawn on the user's terminal with
// ncurses, and the terminal's keys as the PC's keyboard.
//
// The terminal is put in raw mode: Ctrl+C arrives as the character 3 and
// raises no signal, as Ctrl+Break does on the PC; Esc is told from the
// escape sequences of other keys within 25 ms, and every key is known in the
// forms that the common terminals send, whatever TERM says. The screen model
// is drawn before every key wait, whenever the program asks whether a key is
// waiting, and when time passes for it (a tone, a look at the clock).
//
// A terminal that cannot move its cursor is refused. A terminal smaller than
// 80 x 25 shows what size is needed instead of a cut screen, and keys typed
// meanwhile are not given to the program (Ctrl+C excepted); the screen comes
// back when the terminal is made large enough. Glyphs come in the locale's
// character set where it has them; a terminal without Unicode gets its own
// line-drawing characters for frames and "?" for the rest.
//
// On every way out (the end of the program, a stop, an exec, a signal, a
// lost terminal) the terminal is given back as it was and the program's last
// screen is printed on it, so that it stays readable. A terminal that goes
// away (its input ends or fails) ends the program as a hang-up does.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pc/keyboard.h"
#include "pc/text_screen.h"

namespace platform {

class Terminal : public Keyboard {
public:
    // The smallest terminal that shows the whole screen.
    static constexpr int neededRows = TextScreen::rows, neededCols = TextScreen::cols;

    // Takes over the terminal on standard input and output. Returns nothing
    // and sets `error` when there is no terminal to take, or one that cannot
    // show the screen.
    static std::unique_ptr<Terminal> open(const TextScreen& screen, std::string& error);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // A signal that ends the program, arriving while it waits, ends it here
    // (see end_signals.h).
    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

    // The terminal's bell: the PC's tones and its beep. The screen is shown
    // first, so that the sound comes with what the program wrote.
    void bell();
    // Shows what changed on the screen since it was last drawn; cheap when
    // nothing did. A pending end signal ends the program here.
    void show();

    // Gives the terminal back and prints the last screen. Safe to call more
    // than once; later calls do nothing.
    void restore();

private:
    explicit Terminal(const TextScreen& screen) : screen_(screen) {}
    void draw(bool everything);
    bool drawTooSmall(bool everything);
    // One key from the terminal within `timeoutMs` (-1: no limit), decoded.
    std::optional<Key> read(int timeoutMs);
    // The rows of the screen as the terminal's character set writes them,
    // blanks at the ends cut off, for the last screen left on the terminal.
    std::string lastScreenText() const;

    const TextScreen& screen_;
    bool open_ = false;
    bool utf8_ = true;
    std::array<bool, 256> localeHas_{};  // the locale's character set has the glyph
    std::uint64_t drawnVersion_ = ~std::uint64_t{0};
    int drawnCursor_ = -1;  // visibility and shape last given to the terminal
    bool tooSmall_ = false;  // the terminal shows the size it needs
    int smallRows_ = 0, smallCols_ = 0;
    bool nothingRead_ = false;  // the last `read` found no input at all
    std::deque<Key> pushedBack_;  // a key `keyWaiting` found
    std::map<int, Key> boundKeys_;  // key codes of the escape sequences bound
};

}  // namespace platform
