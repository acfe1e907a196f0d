// The text screen model: 25 rows of 80 cells and a cursor.
#include "pc/text_screen.h"

#include <algorithm>

namespace platform {

namespace {
// The blank cell is a space in the normal attribute, from Cell's defaults; cell() also returns it
// for coordinates off the screen, so a caller always gets a valid reference.
constexpr TextScreen::Cell blankCell{};
}

// version_ starts at 0 and clear raises it, so a newly made screen already reports version 1.
TextScreen::TextScreen() { clear(); }

void TextScreen::clear() {
    for (auto& row : cells_) row.fill(blankCell);
    row_ = 0;
    col_ = 0;
    ++version_;
}

void TextScreen::moveCursor(int row, int col) {
    row_ = std::clamp(row, 0, rows - 1);
    col_ = std::clamp(col, 0, cols - 1);
    ++version_;
}

void TextScreen::showCursor(bool shown) {
    shown_ = shown;
    ++version_;
}

void TextScreen::setCursorShape(int first, int last) {
    first_ = first;
    last_ = last;
    ++version_;
}

void TextScreen::put(std::uint8_t ch) {
    auto& c = cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)];
    c.ch = ch;
    c.attr = attr_;
    // Past column 79, newLine sets column 0 and moves down or scrolls, so the cursor never rests
    // off the screen; a put at row 24, column 79 scrolls and leaves the cursor at row 24, column
    // 0.
    if (++col_ >= cols) newLine();
    ++version_;
}

void TextScreen::write(std::string_view bytes) {
    for (unsigned char b : bytes) put(b);
}

void TextScreen::newLine() {
    col_ = 0;
    if (row_ == rows - 1)
        scrollUp();
    else
        ++row_;
    ++version_;
}

void TextScreen::teletype(std::uint8_t b) {
    switch (b) {
    case '\r':
        // CR changes only the column, and LF below keeps the column, so a teletype needs "\r\n" to
        // start a fresh line.
        col_ = 0;
        ++version_;
        break;
    case '\n':
        if (row_ == rows - 1)
            scrollUp();
        else
            ++row_;
        ++version_;
        break;
    case 7:  // the bell sounds elsewhere; nothing is shown
        break;
    case 0:
        put(' ');
        break;
    default:
        put(b);
        break;
    }
}

void TextScreen::teletype(std::string_view bytes) {
    for (unsigned char b : bytes) teletype(b);
}

// blank(3, -5, 200) clears all 80 cells of row 3; a reversed range such as (3, 10, 5) or a row off
// the screen changes nothing and leaves the version as it was.
void TextScreen::blank(int row, int fromCol, int toCol) {
    if (row < 0 || row >= rows) return;
    const int from = std::max(fromCol, 0);
    const int to = std::min(toCol, cols - 1);
    if (from > to) return;
    auto& line = cells_[static_cast<std::size_t>(row)];
    std::fill(line.begin() + from, line.begin() + to + 1, blankCell);
    ++version_;
}

void TextScreen::scrollUp() {
    // Rows 1 to 24 are moved onto rows 0 to 23; the fill then blanks row 24.
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(blankCell);
    ++version_;
}

const TextScreen::Cell& TextScreen::cell(int row, int col) const {
    if (row < 0 || row >= rows || col < 0 || col >= cols) return blankCell;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

std::string TextScreen::rowText(int row) const {
    std::string text(cols, ' ');
    if (row < 0 || row >= rows) return text;
    const auto& line = cells_[static_cast<std::size_t>(row)];
    for (int c = 0; c < cols; ++c) text[static_cast<std::size_t>(c)] = static_cast<char>(line[static_cast<std::size_t>(c)].ch);
    return text;
}

}  // namespace platform
