// The list of programs that one run of SYMTALLY prints, as the run dialog
// collects it, and the entry display that shows one entry of it.
#pragma once
#include <array>
#include <string>

#include "symtally/engine/run_entry.h"
#include "symtally/shell/symtally.h"

namespace symtally {

// The name that marks the slot after the last entry.
inline constexpr char endOfListMarker[] = "99";

// Slots 1 to 26 are used (slot 0 is not); the slot after the last entry holds
// the end marker.
inline constexpr int maxEntries = 25;
using RunList = std::array<RunEntry, maxEntries + 2>;

// Shows entry `currentEntry` of the list on rows 7 to 9 (the cursor hidden).
void ShowEntryDisplay(Symtally& s, const RunList& runList, int currentEntry);

}  // namespace symtally
