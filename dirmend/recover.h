// Selection 4: makes the first sector of an erased file reachable again.
#pragma once
#include <optional>

#include "dirmend/dirmend.h"
#include "dirmend/messages.h"
#include "dirmend/ownership.h"

namespace dirmend {

// The refusal that recover gives for entry `index` (0 to 63) of the work
// buffer, or nothing when it would write. In this order: an active entry; a
// never-used entry; a volume label or a folder; a first cluster outside 2 to 314; a first cluster that
// is no longer the erased file's (its table entry is not free in either copy,
// a chain of either copy leads into it, or a chain reachable from the root,
// in a folder at any depth included, holds it), which the mark would
// cross-link with another file; and a recovered name ("Z" for the first
// byte) that a live entry already has, or that DOS does not allow. `owners` is the ownership walk of the
// same diskette.
std::optional<Message> recoverRefusal(const WorkBuffer& work, const Ownership& owners, int index);

// After the directory listing: asks for a file number; an erased entry that
// recover accepts gets "Z" for its first name byte and its first cluster
// becomes the end of its chain in both table copies, written back in one
// request. A refusal shows its message, with nothing written.
void recover(Dirmend& d);

}  // namespace dirmend
