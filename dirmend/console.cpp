/*
 * Screen and keyboard helpers for the prompts. Both key-reading helpers go through readOneKey, so
 * type-ahead is discarded before each read and Ctrl-C stops the program.
 */
#include "dirmend/console.h"

namespace dirmend {

namespace {

platform::Key readOneKey(platform::Pc& pc) {
    // Dropping type-ahead makes each prompt answer only a key pressed after the read begins.
    pc.keyboard().discardTypeAhead();
    platform::Key key = pc.keyboard().readKey();
    if (key == platform::Key::character(platform::ascii::ctrlC)) pc.stop();
    return key;
}

}  // namespace

void clearScreen(platform::Pc& pc) {
    pc.screen.setAttribute(platform::TextScreen::normal);
    pc.screen.clear();
}

void printText(platform::Pc& pc, std::string_view text) { pc.screen.teletype(text); }

void printAt(platform::Pc& pc, int row, int col, std::string_view text) {
    pc.screen.moveCursor(row, col);
    pc.screen.teletype(text);
}

void putBytes(platform::Pc& pc, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) pc.screen.put(b);
}

platform::Key waitForKey(platform::Pc& pc) { return readOneKey(pc); }

platform::Key readKeyWithEcho(platform::Pc& pc) {
    platform::Key key = readOneKey(pc);
    // Extended keys carry no character to echo, so only plain keys appear on the screen.
    if (!key.extended) pc.screen.teletype(key.code);
    return key;
}

}  // namespace dirmend
