// The title phase: the version line and the appeal for contributions below
// the header frame, and the title prompt that continues to the options,
// hands over to the companion program PLEDGE, or ends the program.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

// Runs the title sequence. Returns when the user continues to the options;
// ends the program (EndProgram) when the user goes back; when PLEDGE starts,
// SYMTALLY is gone and nothing returns.
void TitleSequence(Symtally& s);

// Starts PLEDGE in SYMTALLY's place from the current drive (A:), else from
// B:. Returns true when it is on neither drive ("not available"), false when
// a start failed for another reason.
bool StartPledge(Symtally& s);

}  // namespace symtally
