// Reading the diskette in the default drive into the work buffer. The
// default drive is asked for anew before each transfer. A failed read shows
// its message and waits for a key; the caller only learns the outcome. (The
// writes are those of a change: change.h.)
#pragma once
#include <string>

#include "dirmend/dirmend.h"

namespace dirmend {

// Reads the whole diskette in `drive` (sectors 0 to 319) in one request:
// the one way DIRMEND reads a diskette, for the menu and the listings for
// scripts alike. Shows nothing; false when the read failed.
bool readDiskette(const Diskettes& drives, int drive, DisketteImage& image);

// Reads the diskette, sectors 1 to 6 into the work buffer, and keeps a copy
// of what was read. On failure: the read-error message and a key wait.
bool readWorkBuffer(Dirmend& d);

}  // namespace dirmend
