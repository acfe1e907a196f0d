// The list of programs that one run of SYMTALLY prints, as the run dialog
// collects it, and the two routines that share it: the entry display of the
// dialog and the run sequence that prints every program of the list.
#pragma once
#include <array>
#include <string>

#include "symtally/shell/symtally.h"

namespace symtally {

struct RunEntry {
    std::string name;               // with the extension; "99" ends the list
    std::string beginningLineText;  // the accepted answer, left-justified in 5
    std::string endingLineText;
};

// Slots 1 to 26 are used (slot 0 is not); the slot after the last entry holds
// the end marker "99".
inline constexpr int maxEntries = 25;
using RunList = std::array<RunEntry, maxEntries + 2>;

// Shows entry `currentEntry` of the list on rows 7 to 9 (the cursor hidden).
void ShowEntryDisplay(Symtally& s, const RunList& runList, int currentEntry);

// Loads the reserved words and prints every program of the list, from entry
// 1 up to the end marker, then the final form feed, and ends the program
// through EndProgram. Never returns.
[[noreturn]] void RunSequence(Symtally& s, RunList& runList, const std::string& programDrive);

}  // namespace symtally
