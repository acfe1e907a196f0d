// The entry display: one entry of the run list on rows 7 to 9, columns 1 to
// 78, with the cursor hidden.
//
//   row 7   from column 25 "Program No. n", from column 44 "= " and the name,
//           the "=" in line with those of rows 8 and 9
//   row 8   from column 25 "Beginning Line No. =" and the beginning line
//   row 9   from column 25 "Ending Line No.    =" and the ending line
#include <string>

#include "symtally/shell/run_list.h"
#include "symtally/engine/numbers.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

constexpr int displayWidth = 78;

// `text` in a field of exactly `width` characters: padded with blanks or cut.
std::string fitted(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

void showRow(Symtally& s, int row, const std::string& fromColumn25) {
    MoveCursor(s, row, 1);
    Print(s, fitted(std::string(24, ' ') + fromColumn25, displayWidth));
}

}  // namespace

void ShowEntryDisplay(Symtally& s, const RunList& runList, int currentEntry) {
    s.pc.screen.showCursor(false);
    if (currentEntry < 0 || currentEntry >= static_cast<int>(runList.size())) return;
    const RunEntry& entry = runList[static_cast<std::size_t>(currentEntry)];

    showRow(s, 7, fitted("Program No." + printForm(currentEntry), 19) + "= " + fitted(entry.name, 12));
    showRow(s, 8, "Beginning Line No. =        " + entry.beginningLineText);
    showRow(s, 9, "Ending Line No.    =        " + entry.endingLineText);
    s.pc.screen.showCursor(false);
}

}  // namespace symtally
