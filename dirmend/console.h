// DIRMEND's console: the screen is written as a teletype writes (CR, LF, wrap
// after column 79, scroll below row 24; a NUL byte shows as a blank), and
// every key wait first throws away the keys typed ahead. Ctrl+C or
// Ctrl+Break at a key wait ends the program through the system's break
// handling.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/key.h"
#include "pc/pc.h"

namespace dirmend {

// All 25 rows become blanks in light grey on black; the cursor goes home.
void clearScreen(platform::Pc& pc);

// Writes `text` at the cursor as a teletype writes.
void printText(platform::Pc& pc, std::string_view text);

// Writes `text` at the cursor starting at `row`, `col`.
void printAt(platform::Pc& pc, int row, int col, std::string_view text);

// Writes stored bytes (names from the diskette) each into its own cell, the
// control codes shown as their glyphs, so that no byte moves the cursor
// other than one cell on.
void putBytes(platform::Pc& pc, std::span<const std::uint8_t> bytes);

// Throws away the keys typed ahead and waits for one key, without echo.
platform::Key waitForKey(platform::Pc& pc);

// Throws away the keys typed ahead, waits for one key and echoes its
// character at the cursor. A key without a character echoes nothing.
platform::Key readKeyWithEcho(platform::Pc& pc);

// The character a key yields; 0 for a key that yields none (function and
// cursor keys).
inline std::uint8_t characterOf(platform::Key key) { return key.extended ? 0 : key.code; }

}  // namespace dirmend
