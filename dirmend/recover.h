// Selection 4: makes the first sector of an erased file reachable again.
#pragma once
#include "dirmend/dirmend.h"

namespace dirmend {

// After the directory listing: asks for a file number; an erased entry gets
// "Z" for its first name byte and its first cluster becomes the end of its
// chain in both table copies, written back in one request. Refused, with
// nothing written: an active entry, a never-used entry, a first cluster
// outside 2 to 314, and a first cluster that is no longer free (it now
// belongs to another file, whose chain the mark would cut).
void recover(Dirmend& d);

}  // namespace dirmend
