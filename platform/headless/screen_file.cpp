/*
 * Renders a TextScreen as text in two forms: screenFileText writes the full fixed layout of glyph
 * rows, a cursor line and rows of hexadecimal attributes, and screenRowsText gives only the
 * visible text, trimmed. Both build each row through rowGlyphs, where glyph turns byte 0 and space
 * into one blank and sends every other byte through cp437ToUtf8.
 */
#include "headless/screen_file.h"

#include "pc/cp437.h"

namespace platform {
namespace {

std::string glyph(std::uint8_t code) {
    return code == 0 || code == ' ' ? std::string(" ") : cp437ToUtf8(code);
}

std::string rowGlyphs(const TextScreen& screen, int row) {
    std::string line;
    for (int col = 0; col < TextScreen::cols; ++col) line += glyph(screen.cell(row, col).ch);
    return line;
}

}  // namespace

std::string screenFileText(const TextScreen& screen) {
    // Indexed by a nibble, high nibble first: attribute 0x78 is written "78".
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int row = 0; row < TextScreen::rows; ++row) text += rowGlyphs(screen, row) + '\n';
    // The screen counts the cursor from 0 and the file from 1, so row 0 column 0 is written
    // "cursor 1 1".
    text += "cursor " + std::to_string(screen.cursorRow() + 1) + ' ' +
            std::to_string(screen.cursorCol() + 1) + (screen.cursorShown() ? " shown\n" : " hidden\n");
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int col = 0; col < TextScreen::cols; ++col) {
            std::uint8_t attr = screen.cell(row, col).attr;
            text += hex[attr >> 4];
            text += hex[attr & 0x0f];
        }
        text += '\n';
    }
    return text;
}

std::string screenRowsText(const TextScreen& screen) {
    std::string text, blankRows;
    for (int row = 0; row < TextScreen::rows; ++row) {
        std::string line = rowGlyphs(screen, row);
        line.erase(line.find_last_not_of(' ') + 1);  // npos + 1 is 0: all blank
        // Blank rows are held back and written only before a later row with text, so "A", blank,
        // "B", blank gives "A\n\nB\n" and the blank rows at the bottom are dropped.
        if (line.empty()) {
            blankRows += '\n';
        } else {
            text += blankRows + line + '\n';
            blankRows.clear();
        }
    }
    return text;
}

}  // namespace platform
