// The diskette as text for scripts, read-only: the 64 directory slots one
// line each (tab-separated fields), then what a careful check finds; and one
// slot's sector list as the sector listing shows it. The text is UTF-8, name
// bytes shown as their code page 437 glyphs.
#pragma once
#include <string>

#include "dirmend/work_buffer.h"

namespace dirmend {

struct DiskReport {
    std::string text;
    bool found = false;  // the check found damage (or the slot's chain is damaged)
};

// One line per slot:
//   NUMBER  NAME  EXT  STATE  ATTRIBUTES  CLUSTER  SIZE  SECTORS  RECOVER  GRADE
// STATE is active, erased, never-used (second byte F6h: no name shown),
// empty (first byte 00h) or long-name (a piece of a long file name, no name
// shown); ATTRIBUTES the letters RHSVDA, "-" for a bit not set; SECTORS the
// length of the chain the sector listing shows; RECOVER, for an erased entry,
// "yes" or the refusal recover would give, otherwise "-"; GRADE, for an
// erased entry, what of the whole file can come back: GOOD, PARTIAL or LOST
// (see erased_files.h), otherwise "-".
// Then an empty line and "check: ..." lines, over every chain reachable from
// the root, folders at every depth included: chains that loop, run outside 2
// to 314, meet a free cluster or share clusters; clusters in use that no
// chain reaches; table copies that differ; sizes that disagree with their
// chains; entries that DOS would not take (names it does not allow, two of
// one name in a folder, "." in the root, a volume label with a cluster or a
// size, a folder with a size or without a cluster); a layout other than
// 160K; or "check: nothing found".
DiskReport directoryReport(const DisketteImage& image);

// The sector fields of slot `index` (0 to 63), twenty to a line, and the
// damaged-chain line where the walk stops on damage.
DiskReport sectorReport(const WorkBuffer& work, int index);

}  // namespace dirmend
