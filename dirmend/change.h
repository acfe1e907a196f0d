// One change of the diskette by a selection that writes. Every such change
// goes through the same four steps:
//   list   the directory listing has read the diskette into the work buffer
//          (and kept what it read, to compare with before the write);
//   judge  the selection's rule refuses the picked entry, or lets it be;
//   write  the rule changes the work buffer; the undo backup keeps the change
//          and is synced; the diskette is locked and read again, and written
//          at once when it still holds what the listing read;
//   undo   `dirmend --undo` puts the last change back (undoLastChange).
// A new writing selection is one rule: its judgement and its change.
#pragma once
#include <optional>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/messages.h"

namespace dirmend {

struct ChangeRule {
    const char* name;  // as the undo backup names the change: "hide"
    Message heading;
    // The refusal for entry `index` (0 to 63) of the work buffer, or nothing
    // when the change may be made.
    std::optional<Message> (*judge)(const Dirmend& d, int index);
    // Makes the change in the work buffer.
    void (*apply)(WorkBuffer& work, int index);
    // The sectors written back: 1 to 6 (tables and directory) or 3 to 6.
    int firstSector;
    int sectorCount;
};

// After the directory listing: the rule's heading and the file-number
// prompt; a refusal shows its message and waits for a key; otherwise the
// change is made and written (writeChange).
void makeChange(Dirmend& d, const ChangeRule& rule);

// Writes sectors `first` to `first + count - 1` of the work buffer as the
// change `what`, watching sectors 1 to 6. Shows the message of a refusal or
// a failure and waits for a key; true when the change is on the diskette.
bool writeChange(Dirmend& d, int first, int count, const std::string& what);

// How a change is named in the undo backup: "hide file 5: LETTER  TXT",
// with the entry's name and extension as they stood before the change.
std::string changeName(const char* selection, const WorkBuffer& work, int index);

}  // namespace dirmend
