/*
 * Shows the program's two description pages, each followed by a wait for any key. Each page is a
 * table of row, column and text entries that drawScreen places. The last entry of each table is
 * the space-bar prompt, and showPage then puts the cursor on that prompt's row before it waits.
 * The second page appears only after the first wait returns.
 */
#include "dirmend/description_pages.h"

#include <array>

#include "dirmend/console.h"
#include "dirmend/screen_text.h"

namespace dirmend {

namespace {

// 0xE5, the first name byte of an erased entry, shows as the glyph sigma.
#define ERASED "\xE5"

// Both pages end with this prompt. It is 35 characters long, so when placed at column 2 it fills
// columns 2 to 36.
constexpr std::string_view pressSpace = "*** PRESS SPACE BAR TO CONTINUE ***";
// This is one column past the prompt's last character (2 + 35 = 37), so the cursor rests just
// after the prompt text.
constexpr int promptCursorCol = 37;

// The table's prompt entry and the cursor row given to showPage both use this constant, so the
// cursor always lands on the prompt's own row.
constexpr int page1PromptRow = 21;
// The size must equal the number of entries listed; the compiler rejects more entries than the
// size states.
constexpr std::array<PlacedText, 17> page1{{
    {0, 3, "--- DESCRIPTION ---"},
    {2, 2, "This program accesses and utilizes the coded information in the directory and"},
    {3, 2, "file allocation table of the default drive to perform file manipulation"},
    {4, 2, "tasks."},
    {6, 2, "SELECTION 2: The names of the files currently in the directory INCLUDING"},
    {7, 2, "erased and hidden files are listed beside their  position in the directory."},
    {8, 2, "The directory has the capacity for 64 names. A filename whose first letter"},
    {9, 2, "is a " ERASED " represents an erased file."},
    {11, 2, "SELECTION 3: The addresses of the sectors on which a file resides are listed."},
    {12, 2, "The 320 sectors are numbered from 0 to 319."},
    {14, 2, "SELECTION 4: The directory contains the address of the first sector on which"},
    {15, 2, "a file resides. DOS erases a file by replacing the first letter of the name"},
    {16, 2, "with a " ERASED " and wiping out the linkages to the succeeding sectors which were"},
    {17, 2, "contained in the file allocation table. If the first sector has not since"},
    {18, 2, "been overwritten by DOS, then that data is accessable. The " ERASED " is replaced"},
    {19, 2, "with a Z, thereby rendering the data on the first sector available to DOS."},
    {page1PromptRow, 2, pressSpace},
}};

// This is page 2's prompt row. The page is shorter, so the prompt sits at row 13 instead of row
// 21.
constexpr int page2PromptRow = 13;
constexpr std::array<PlacedText, 9> page2{{
    {0, 3, "--- DESCRIPTION continued ---"},
    {2, 2, "SELECTION 5: A file entry encoded to be hidden from directory searches is"},
    {3, 2, "recoded to be included in directory searches."},
    {5, 2, "SELECTION 6: A normal file entry is encoded to be hidden from directory"},
    {6, 2, "searches."},
    {9, 2, "DIRMEND  disk utility routines for the 160K single-sided diskette"},
    {10, 2, "Written by the DIRMEND developers for the BASIC programmer"},
    {11, 2, "Version 1.0   March 1984"},
    {page2PromptRow, 2, pressSpace},
}};

#undef ERASED

// The page is drawn first, then the cursor is placed, then the wait begins. waitForKey throws away
// keys typed while the page was drawing, so a key pressed early cannot skip this page. Any key
// continues, not only the space bar, and the key itself is ignored.
void showPage(platform::Pc& pc, std::span<const PlacedText> page, int promptRow) {
    drawScreen(pc, page);
    pc.screen.moveCursor(promptRow, promptCursorCol);
    waitForKey(pc);
}

}  // namespace

void descriptionPages(platform::Pc& pc) {
    showPage(pc, page1, page1PromptRow);
    showPage(pc, page2, page2PromptRow);
}

}  // namespace dirmend
