// The terminal backend: the text screen drawn on the user's terminal with
// ncurses, and the terminal's keys as the PC's keyboard.
//
// The terminal is put in raw mode: Ctrl+C arrives as the character 3 and
// raises no signal, as Ctrl+Break does on the PC; Esc is told from the
// escape sequences of other keys within 25 ms. The screen model is drawn
// before every key wait, whenever the program asks whether a key is
// waiting, and when time passes for it (a tone, a look at the clock). On every way out (the end of the program, a stop, an exec, a
// signal that can be caught) the terminal is given back as it was and the
// program's last screen is printed on it, so that it stays readable.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace platform {

class Terminal : public Keyboard {
public:
    // Takes over the terminal on standard input and output. Returns nothing
    // and sets `error` when there is no terminal to take.
    static std::unique_ptr<Terminal> open(const TextScreen& screen, std::string& error);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // A signal (SIGTERM, SIGHUP, SIGINT) that arrives while the program
    // waits ends it here with status 128 + the signal's number.
    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

    // The terminal's bell: the PC's tones and its beep. The screen is shown
    // first, so that the sound comes with what the program wrote.
    void bell();
    // Shows what changed on the screen since it was last drawn; cheap when
    // nothing did.
    void show() { draw(false); }

    // Gives the terminal back and prints the last screen. Safe to call more
    // than once; later calls do nothing.
    void restore();

private:
    explicit Terminal(const TextScreen& screen) : screen_(screen) {}
    void draw(bool everything);
    // One key from the terminal within `timeoutMs` (-1: no limit), decoded.
    std::optional<Key> read(int timeoutMs);
    void endOnSignal();

    const TextScreen& screen_;
    bool open_ = false;
    bool utf8_ = true;
    std::uint64_t drawnVersion_ = ~std::uint64_t{0};
    int drawnCursor_ = -1;  // visibility and shape last given to the terminal
    bool nothingRead_ = false;  // the last `read` found no input at all
    std::deque<Key> pushedBack_;  // a key `keyWaiting` found
    std::map<int, Key> extraKeys_;  // key codes bound to extra sequences
};

}  // namespace platform
