// Sector transfers between the work buffer and the diskette in the default
// drive. The default drive is asked for anew before each transfer. A failed
// transfer shows its message and waits for a key; the caller only learns the
// outcome.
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

// Writes the whole work buffer to sectors 1 to 6 in one request (recover).
// `what` names the change for the undo backup.
bool writeTablesAndDirectory(Dirmend& d, const std::string& what);

// Writes the directory part of the work buffer to sectors 3 to 6 in one
// request (uncover and hide).
bool writeDirectory(Dirmend& d, const std::string& what);

// How a change is named in the undo backup: "hide file 5: LETTER  TXT",
// with the entry's name and extension as they stood before the change.
std::string changeName(const char* selection, const WorkBuffer& work, int index);

}  // namespace dirmend
