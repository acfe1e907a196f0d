// Buffered line input as DOS gives it to a program: the keys are echoed at
// the cursor as a teletype writes them and can be taken back, and Enter hands
// the line over.
//
//   printable key   stored and echoed; refused with the beep once the buffer
//                   holds bufferSize - 1 characters
//   control key     stored and echoed as "^" and its letter (Tab as blanks
//                   up to the next multiple of 8 columns)
//   Backspace       takes back the last character and its cells on screen
//   Esc             takes back everything typed
//   Enter           CR: the cursor to column 0 of its row; the line is done
//   Ctrl+C          "^C" is echoed and the program stops
//   extended keys, NUL and line feed are passed over
#include "pc/line_input.h"

#include <vector>

#include "pc/pc.h"

namespace platform {

namespace {

using namespace ascii;

// Echoes `code` at the cursor and returns how many cells it took.
int echo(TextScreen& screen, std::uint8_t code) {
    if (code == tab) {
        const int width = 8 - screen.cursorCol() % 8;
        for (int i = 0; i < width; ++i) screen.put(' ');
        return width;
    }
    if (code < 32) {
        screen.put('^');
        screen.put(static_cast<std::uint8_t>('@' + code));
        return 2;
    }
    screen.put(code);
    return 1;
}

// Takes back `cells` cells before the cursor, across row ends if need be.
void unecho(TextScreen& screen, int cells) {
    for (int i = 0; i < cells; ++i) {
        int row = screen.cursorRow(), col = screen.cursorCol();
        if (col > 0) {
            --col;
        } else if (row > 0) {
            --row;
            col = TextScreen::cols - 1;
        } else {
            return;
        }
        screen.blank(row, col, col);
        screen.moveCursor(row, col);
    }
}

}  // namespace

std::string lineInput(Pc& pc, int bufferSize) {
    const std::size_t most = bufferSize > 1 ? static_cast<std::size_t>(bufferSize - 1) : 0;
    std::string typed;
    std::vector<int> cells;  // the cells each typed character took on screen

    for (;;) {
        const Key key = pc.keyboard().readKey();
        if (key.extended) continue;
        switch (key.code) {
        case enter:
            pc.screen.teletype('\r');
            return typed;
        case ctrlC:
            echo(pc.screen, ctrlC);
            pc.stop();
        case backspace:
            if (!typed.empty()) {
                unecho(pc.screen, cells.back());
                typed.pop_back();
                cells.pop_back();
            }
            break;
        case escape:
            while (!typed.empty()) {
                unecho(pc.screen, cells.back());
                typed.pop_back();
                cells.pop_back();
            }
            break;
        case 0:
        case lineFeed:
            break;
        default:
            if (typed.size() >= most) {
                pc.beep();
                break;
            }
            typed.push_back(static_cast<char>(key.code));
            cells.push_back(echo(pc.screen, key.code));
            break;
        }
    }
}

}  // namespace platform
