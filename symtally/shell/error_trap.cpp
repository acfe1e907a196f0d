// The error trap: the one place that decides what a failure means. It knows
// the failure's code and the operation at which it happened, and it moves
// the drive search on, prints the not-found notice of a source program,
// skips or repeats a form feed, or ends the program.
#include "symtally/shell/error_trap.h"

#include "symtally/engine/numbers.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

// A data file that is on none of the drives A: to D: ends the program with
// this status, so that a script sees that nothing was done.
constexpr int dataFileMissingStatus = 1;

// The last resort: "ERR=" and "ERL=" at the cursor's place, then a stop.
// As the screen's PRINT does, a text that no longer fits in the row begins
// on the next one.
[[noreturn]] void lastResort(Symtally& s, int code, int place) {
    const std::string text = "ERR= " + printForm(code) + "  ERL= " + printForm(place);
    auto& screen = s.pc.screen;
    if (screen.cursorCol() + static_cast<int>(text.size()) > platform::TextScreen::cols) screen.newLine();
    Print(s, text);
    screen.newLine();
    s.pc.stop();
}

// Moves `dataDrive` to the next drive and asks for the open again; after D:
// the file is on no drive: the alert names it and the program ends.
TrapDecision driveSearch(Symtally& s, const char* fileName) {
    static constexpr const char* order[][2] = {{"A:", "B:"}, {"B:", "C:"}, {"C:", "D:"}};
    for (const auto& step : order) {
        if (s.st.dataDrive == step[0]) {
            s.st.dataDrive = step[1];
            return TrapDecision::resume;
        }
    }
    ShowAlert(s, std::string("24,") + fileName + s.st.notFoundText);
    RunService(s, service::pause);
    MoveCursor(s, 15, 1);
    s.pc.screen.showCursor(false);
    s.pc.exit(dataFileMissingStatus);
}

// The printed notice that replaces the listing of a program that is not
// there. A printer failure while it prints is a failure inside the trap's
// own work: it ends the program with its own code and the notice's place.
void notFoundNotice(Symtally& s, const std::string& sourceName) {
    auto line = [&](const std::string& text) {
        int code = text.empty() ? 0 : s.printer.printText(text);
        if (code == 0) code = s.printer.printLineEnd();
        if (code != 0) lastResort(s, code, place::notFoundNotice);
    };
    for (int i = 0; i < 20; ++i) line("");
    const std::string bangs(79, '!');
    line(bangs);
    line("Program = " + sourceName + " Not Found");
    line(bangs);
}

}  // namespace

TrapDecision ErrorTrap(Symtally& s, int code, int place, const std::string& sourceName) {
    if (code == failure::fileNotFound) {
        if (place == place::openOptions) return driveSearch(s, "TALLYOPT");
        if (place == place::openWords) return driveSearch(s, "TALLYWDS.DAT");
        if (place == place::openSource) {
            notFoundNotice(s, sourceName);
            return TrapDecision::nextEntry;
        }
    }
    if (code == failure::deviceTimeOut) {
        if (place == place::pageFormFeed) return TrapDecision::skip;
        if (place == place::finalFormFeed) return TrapDecision::resume;
        if (place == place::formFeed) return TrapDecision::skip;
    }
    lastResort(s, code, place);
}

}  // namespace symtally
