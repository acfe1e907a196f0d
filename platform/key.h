// A key as the PC keyboard delivers it: either one character, or an
// extended key (function and cursor keys) that DOS reports as the character
// 0 followed by the key's scan code.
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

// Scan codes of the extended keys the programs know by name.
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
inline constexpr std::uint8_t ctrlEnd = 117;
}  // namespace scan

}  // namespace platform
