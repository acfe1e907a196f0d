// A key as the PC keyboard delivers it: either one character, or an
// extended key (function and cursor keys) that DOS reports as the character
// 0 followed by the key's scan code.
//
// Every key that a program, a key script or a backend names has its name
// here: the control characters in `ascii`, the extended keys in `scan`.
#pragma once
#include <cstdint>

namespace platform {

struct Key {
    bool extended = false;  // true: `code` is a scan code
    std::uint8_t code = 0;  // character code, or scan code when extended

    static constexpr Key character(std::uint8_t c) { return Key{false, c}; }
    static constexpr Key scan(std::uint8_t s) { return Key{true, s}; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Characters of the keys that the programs treat as keys rather than text.
namespace ascii {
inline constexpr std::uint8_t ctrlC = 3;  // also Ctrl+Break
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t lineFeed = 10;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t ctrlX = 24;
inline constexpr std::uint8_t ctrlZ = 26;
inline constexpr std::uint8_t escape = 27;
inline constexpr std::uint8_t del = 127;  // what a terminal's Backspace sends
}  // namespace ascii

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t shiftTab = 15;
inline constexpr std::uint8_t f1 = 59;   // F1 to F10 are 59 to 68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pgUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pgDn = 81;
inline constexpr std::uint8_t ins = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t shiftF1 = 84;  // Shift+F1 to Shift+F10 are 84 to 93
inline constexpr std::uint8_t ctrlF1 = 94;   // Ctrl+F1 to Ctrl+F10 are 94 to 103
inline constexpr std::uint8_t ctrlLeft = 115;
inline constexpr std::uint8_t ctrlRight = 116;
inline constexpr std::uint8_t ctrlEnd = 117;
inline constexpr std::uint8_t ctrlPgDn = 118;
inline constexpr std::uint8_t ctrlHome = 119;
inline constexpr std::uint8_t ctrlPgUp = 132;

// Fn, Shift+Fn and Ctrl+Fn for n from 1 to 10.
constexpr std::uint8_t f(int n) { return static_cast<std::uint8_t>(f1 + n - 1); }
constexpr std::uint8_t shiftF(int n) { return static_cast<std::uint8_t>(shiftF1 + n - 1); }
constexpr std::uint8_t ctrlF(int n) { return static_cast<std::uint8_t>(ctrlF1 + n - 1); }
}  // namespace scan

}  // namespace platform
