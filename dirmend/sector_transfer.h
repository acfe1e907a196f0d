// Sector transfers between the work buffer and the diskette in the default
// drive. The default drive is asked for anew before each transfer. A failed
// transfer shows its message and waits for a key; the caller only learns the
// outcome.
#pragma once
#include <string>

#include "dirmend/dirmend.h"

namespace dirmend {

// Reads sectors 1 to 6 into the work buffer in one request, and keeps a copy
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
