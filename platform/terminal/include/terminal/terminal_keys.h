// The terminal's keys as the PC's keys. ncurses reports a key either as a
// character or as a key code (KEY_UP, KEY_F(1) ...); both are turned into the
// PC key that a program of the PC would have received, or into nothing when
// the PC has no such key.
#pragma once
#include <optional>

#include "pc/key.h"

namespace platform {

// A character that ncurses delivered (get_wch returned OK): ASCII codes
// stand for themselves, except DEL (127), which the terminal's Backspace
// sends and the PC knows as 8; other characters are looked up in code
// page 437.
std::optional<Key> pcKeyForCharacter(char32_t ch);

// A key code of ncurses (get_wch returned KEY_CODE_YES).
std::optional<Key> pcKeyForKeyCode(int code);

// The escape sequences of the PC's extended keys in every form that xterm,
// tmux and screen, rxvt and the Linux console send them, whatever TERM
// says; the terminal backend makes ncurses report each as its key.
struct KeySequence {
    const char* sequence;
    std::uint8_t scanCode;
};
extern const KeySequence keySequences[];
extern const int keySequenceCount;

}  // namespace platform
