// Finding and loading TALLYWDS.DAT for the interactive program.
#pragma once
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/symtally.h"

namespace symtally {

// Opens TALLYWDS.DAT under `dataDrive` (the drive search of the error trap
// moves it on from A:), reads the list and fills `letterStart`.
void LoadReservedWords(Symtally& s, ReservedWordList& list);

}  // namespace symtally
