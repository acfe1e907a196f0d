/*
 * Clears the screen, then prints each line of the page at its row and column.
 */
#include "dirmend/screen_text.h"

#include "dirmend/console.h"

namespace dirmend {

void drawScreen(platform::Pc& pc, std::span<const PlacedText> page) {
    clearScreen(pc);
    for (const PlacedText& line : page) printAt(pc, line.row, line.col, line.text);
}

}  // namespace dirmend
