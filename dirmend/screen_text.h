// A screen drawn from a table: each line of text at its row and column.
#pragma once
#include <span>
#include <string_view>

#include "pc/pc.h"

namespace dirmend {

struct PlacedText {
    int row;
    int col;
    std::string_view text;
};

// Clears the screen and writes every line of `page` at its place.
void drawScreen(platform::Pc& pc, std::span<const PlacedText> page);

}  // namespace dirmend
