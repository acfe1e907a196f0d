#include "dirmend/menu.h"

#include <array>

#include "dirmend/console.h"
#include "dirmend/description_pages.h"
#include "dirmend/directory_listing.h"
#include "dirmend/messages.h"
#include "dirmend/recover.h"
#include "dirmend/screen_text.h"
#include "dirmend/sector_listing.h"
#include "dirmend/uncover_and_hide.h"

namespace dirmend {

namespace {

constexpr std::array<PlacedText, 10> menuScreen{{
    {0, 15, "DISK UTILITY ROUTINES"},
    {2, 21, "--- MENU ---"},
    {5, 11, "1. DESCRIPTION"},
    {6, 11, "2. LIST FILE NAMES IN DIRECTORY"},
    {7, 11, "3. LIST SECTORS OF A SELECTED FILE"},
    {8, 11, "4. RECOVER 1ST SECTOR OF AN ERASED FILE"},
    {9, 11, "5. UNCOVER A HIDDEN FILE"},
    {10, 11, "6. HIDE A NORMAL FILE"},
    {11, 11, "7. EXIT"},
    {13, 14, "ENTER SELECTION NUMBER"},
}};
// One blank cell behind "ENTER SELECTION NUMBER": the key is echoed there.
constexpr int selectionRow = 13;
constexpr int selectionCol = 37;

constexpr int normalEnd = 0;

// Asks until the answer is yes or no. True for yes.
bool backupMade(platform::Pc& pc) {
    for (;;) {
        print(pc, Message::backupQuestion);
        const std::uint8_t answer = characterOf(readKeyWithEcho(pc));
        if (answer == 'Y' || answer == 'y') return true;
        if (answer == 'N' || answer == 'n') return false;
    }
}

void runChange(Dirmend& d, char selection) {
    switch (selection) {
    case '4': recover(d); break;
    case '5': uncover(d); break;
    case '6': hide(d); break;
    default: break;
    }
}

}  // namespace

Outcome runSelection(Dirmend& d, char selection) {
    switch (selection) {
    case '2':
        directoryListing(d);
        return Outcome::backToMenu;
    case '3':
        if (directoryListing(d)) sectorListing(d);
        return Outcome::backToMenu;
    case '4':
    case '5':
    case '6':
        // The diskette is read only after the answer, so a refusal never
        // touches the drive.
        if (!backupMade(d.pc)) {
            print(d.pc, Message::backupRefused);
            return Outcome::endProgram;
        }
        if (directoryListing(d)) runChange(d, selection);
        return Outcome::backToMenu;
    default:
        return Outcome::backToMenu;
    }
}

void menuLoop(Dirmend& d) {
    for (;;) {
        drawScreen(d.pc, menuScreen);
        d.pc.screen.moveCursor(selectionRow, selectionCol);
        const std::uint8_t key = characterOf(readKeyWithEcho(d.pc));
        if (key == '7') d.pc.exit(normalEnd);
        if (key == '1') {
            descriptionPages(d.pc);
        } else if (key >= '2' && key <= '6') {
            if (runSelection(d, static_cast<char>(key)) == Outcome::endProgram) d.pc.exit(normalEnd);
        }
    }
}

}  // namespace dirmend
