// Selections 5 and 6: a file's entry is made visible to directory searches
// (uncover: attribute 00h) or hidden from them (hide: attribute 02h).
#pragma once
#include "dirmend/change.h"
#include "dirmend/dirmend.h"

namespace dirmend {

// After the directory listing: asks for a file number and replaces the
// entry's attribute byte, written back in one request. Refused, with nothing
// written: a never-used entry, and a volume label or a subdirectory (whose
// bits the new attribute would drop, turning a directory into a file).
extern const ChangeRule uncoverRule;
extern const ChangeRule hideRule;
void uncover(Dirmend& d);
void hide(Dirmend& d);

}  // namespace dirmend
