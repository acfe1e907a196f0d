// What is checked before anything is written to a user's diskette: the
// diskette must still be there, must show the 160K single-sided layout in
// both allocation table copies, and must hold exactly what the directory
// listing read a moment before (no other program wrote to it, no other
// diskette was put in). A diskette that fails any check is not written.
#pragma once
#include "dirmend/dirmend.h"
#include "dirmend/messages.h"

namespace dirmend {

// True when both table copies begin with the media byte FE of the 160K
// single-sided diskette followed by FF FF.
bool showsSingleSidedLayout(const WorkBuffer& sectors);

enum class WriteCheck { ok, unreadable, notSingleSided, changed };

// Reads sectors 1 to 6 of `drive` again and judges them.
WriteCheck checkBeforeWrite(const Dirmend& d, int drive);

// The message that ends the selection when a check fails.
Message refusalMessage(WriteCheck check);

}  // namespace dirmend
