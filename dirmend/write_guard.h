// What is checked before anything is written to a user's diskette: the
// diskette must still be there, must show the 160K single-sided layout, and
// must hold exactly what the directory listing read a moment before (no
// other program wrote to it, no other diskette was put in). A diskette that
// fails any check is not written.
#pragma once
#include <optional>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/messages.h"

namespace dirmend {

// Why the diskette does not show the 160K single-sided layout, or nothing
// when it does. Where the boot sector holds a DOS 2 parameter block (512
// bytes per sector at offset 11) the block must describe that layout: 1
// sector per cluster, 1 reserved sector, 2 tables of 1 sector, 64 directory
// entries, 320 sectors, media byte FE; one that gives another sector size
// (128 to 4096) describes another diskette. A DOS 1 diskette has no block.
// Either way both table copies must begin with the media byte FE and FF FF.
std::optional<std::string> layoutProblem(const BootSector& boot, const WorkBuffer& sectors);

inline bool showsSingleSidedLayout(const BootSector& boot, const WorkBuffer& sectors) {
    return !layoutProblem(boot, sectors);
}

enum class WriteCheck { ok, unreadable, notSingleSided, changed };

// Judges sectors 0 to 6 as read again just before a write.
WriteCheck judgeBeforeWrite(const Dirmend& d, const BootSector& boot, const WorkBuffer& now);

// The message that ends the selection when a check fails.
Message refusalMessage(WriteCheck check);

}  // namespace dirmend
