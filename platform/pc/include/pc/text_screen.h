// The 25-row, 80-column text screen of the PC: cells of code page 437
// characters with attribute bytes, and a cursor. Rows and columns are counted
// from 0 here; programs that count from 1 convert at their own edge.
//
// This is only the model. A backend draws it (a terminal) or writes it out
// (the screen file); `version()` tells a backend that something changed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextScreen {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;
    static constexpr std::uint8_t normal = 0x07;   // light grey on black
    static constexpr std::uint8_t reverse = 0x78;  // dark grey on light grey

    struct Cell {
        std::uint8_t ch = ' ';
        std::uint8_t attr = normal;
    };

    TextScreen();

    // Every cell becomes a blank in the normal attribute; the cursor goes to
    // row 0, column 0. The current attribute and the cursor's visibility and
    // shape stay as they were.
    void clear();

    // Moves the cursor; values outside the screen are clamped to it.
    void moveCursor(int row, int col);
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    void showCursor(bool shown);
    bool cursorShown() const { return shown_; }
    // Cursor shape by its first and last scan line (11, 12 is the underline).
    void setCursorShape(int first, int last);
    int cursorFirstLine() const { return first_; }
    int cursorLastLine() const { return last_; }

    // The attribute used by `put` and `write`.
    void setAttribute(std::uint8_t attr) { attr_ = attr; }
    std::uint8_t attribute() const { return attr_; }

    // Writes one character in the cell under the cursor with the current
    // attribute and moves the cursor one column on; after column 79 it goes
    // to column 0 of the next row, and below row 24 the screen scrolls up.
    // Every byte, 0 and the control codes included, is a character here.
    void put(std::uint8_t ch);
    void write(std::string_view bytes);
    // Cursor to column 0 of the next row, scrolling below row 24.
    void newLine();

    // Teletype output, as DOS writes to the console: CR moves the cursor to
    // column 0 of its row, LF one row down (scrolling below row 24), BEL is
    // not shown, every other byte is `put` (byte 0 is put as a blank cell).
    void teletype(std::uint8_t b);
    void teletype(std::string_view bytes);

    // Cells `fromCol` to `toCol` of `row` become blanks in the normal
    // attribute; the cursor does not move. Out-of-range parts are ignored.
    void blank(int row, int fromCol, int toCol);

    // The whole screen moves up one row; the bottom row becomes blank.
    void scrollUp();

    const Cell& cell(int row, int col) const;
    // The 80 character bytes of a row.
    std::string rowText(int row) const;

    // Grows with every change of a cell or of the cursor.
    std::uint64_t version() const { return version_; }

private:
    std::array<std::array<Cell, cols>, rows> cells_{};
    int row_ = 0, col_ = 0;
    bool shown_ = true;
    int first_ = 11, last_ = 12;
    std::uint8_t attr_ = normal;
    std::uint64_t version_ = 0;
};

}  // namespace platform
