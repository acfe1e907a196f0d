#include "dirmend/menu.h"

#include <algorithm>
#include <array>

#include "dirmend/console.h"
#include "dirmend/description_pages.h"
#include "dirmend/directory_listing.h"
#include "dirmend/change.h"
#include "dirmend/messages.h"
#include "dirmend/recover.h"
#include "dirmend/screen_text.h"
#include "dirmend/sector_listing.h"
#include "dirmend/uncover_and_hide.h"

namespace dirmend {

namespace {

constexpr int normalEnd = 0;

void describe(Dirmend& d) { descriptionPages(d.pc); }
void listSectors(Dirmend& d) { sectorListing(d); }
void recoverFile(Dirmend& d) { makeChange(d, recoverRule); }
void uncoverFile(Dirmend& d) { makeChange(d, uncoverRule); }
void hideFile(Dirmend& d) { makeChange(d, hideRule); }
void endProgram(Dirmend& d) { d.pc.exit(normalEnd); }

// Every selection of the menu, one row each.
struct Selection {
    char key;
    std::string_view menuLine;  // drawn at row 5 + its place in the table
    int descriptionPage;        // the description page that tells of it; 0: none
    bool writes;                // asks the backup question first, then lists and changes the diskette
    bool listsFirst;            // runs the directory listing first; its action only when the read succeeded
    void (*action)(Dirmend&);   // what follows; none after the listing alone
};

constexpr std::array<Selection, 7> selections{{
    {'1', "1. DESCRIPTION", 0, false, false, describe},
    {'2', "2. LIST FILE NAMES IN DIRECTORY", 1, false, true, nullptr},
    {'3', "3. LIST SECTORS OF A SELECTED FILE", 1, false, true, listSectors},
    {'4', "4. RECOVER 1ST SECTOR OF AN ERASED FILE", 1, true, true, recoverFile},
    {'5', "5. UNCOVER A HIDDEN FILE", 2, true, true, uncoverFile},
    {'6', "6. HIDE A NORMAL FILE", 2, true, true, hideFile},
    {'7', "7. EXIT", 0, false, false, endProgram},
}};

constexpr int firstSelectionRow = 5;
constexpr int selectionLineCol = 11;

constexpr std::array<PlacedText, 3> menuFrame{{
    {0, 15, "DISK UTILITY ROUTINES"},
    {2, 21, "--- MENU ---"},
    {13, 14, "ENTER SELECTION NUMBER"},
}};
// One blank cell behind "ENTER SELECTION NUMBER": the key is echoed there.
constexpr int selectionRow = 13;
constexpr int selectionCol = 37;

void drawMenu(platform::Pc& pc) {
    std::array<PlacedText, menuFrame.size() + selections.size()> screen{};
    std::copy(menuFrame.begin(), menuFrame.end(), screen.begin());
    for (std::size_t i = 0; i < selections.size(); ++i)
        screen[menuFrame.size() + i] = {firstSelectionRow + static_cast<int>(i), selectionLineCol,
                                        selections[i].menuLine};
    drawScreen(pc, screen);
}

const Selection* selectionOf(char key) {
    for (const Selection& s : selections)
        if (s.key == key) return &s;
    return nullptr;
}

// Asks until the answer is yes or no. True for yes.
bool backupMade(platform::Pc& pc) {
    for (;;) {
        print(pc, Message::backupQuestion);
        const std::uint8_t answer = characterOf(readKeyWithEcho(pc));
        if (answer == 'Y' || answer == 'y') return true;
        if (answer == 'N' || answer == 'n') return false;
    }
}

}  // namespace

Outcome runSelection(Dirmend& d, char key) {
    const Selection* s = selectionOf(key);
    if (!s) return Outcome::backToMenu;
    // The diskette is read only after the answer, so a refusal never
    // touches the drive.
    if (s->writes && !backupMade(d.pc)) {
        print(d.pc, Message::backupRefused);
        return Outcome::endProgram;
    }
    if (s->listsFirst && !directoryListing(d)) return Outcome::backToMenu;
    if (s->action) s->action(d);
    return Outcome::backToMenu;
}

void menuLoop(Dirmend& d) {
    for (;;) {
        drawMenu(d.pc);
        d.pc.screen.moveCursor(selectionRow, selectionCol);
        const std::uint8_t key = characterOf(readKeyWithEcho(d.pc));
        if (runSelection(d, static_cast<char>(key)) == Outcome::endProgram) d.pc.exit(normalEnd);
    }
}

}  // namespace dirmend
