#include "dirmend/sector_transfer.h"

#include "dirmend/console.h"
#include "dirmend/messages.h"
#include "dirmend/write_guard.h"

namespace dirmend {

namespace {

void endSelectionWith(Dirmend& d, Message m) {
    print(d.pc, m);
    waitForKey(d.pc);
}

// Writes `count` sectors from `first`, taken from the work buffer at the
// matching offset, after the checks that keep a wrong or changed diskette
// from being written.
bool writeSectors(Dirmend& d, int first, int count) {
    const int drive = d.drives.defaultDrive();
    const WriteCheck check = checkBeforeWrite(d, drive);
    if (check != WriteCheck::ok) {
        endSelectionWith(d, refusalMessage(check));
        return false;
    }
    const std::size_t offset = static_cast<std::size_t>(first - firstWorkSector) * sectorBytes;
    const std::span<const std::uint8_t> from(d.work.data() + offset, d.work.size() - offset);
    if (!d.drives.writeSectors(drive, first, count, from)) {
        endSelectionWith(d, Message::writeError);
        return false;
    }
    return true;
}

}  // namespace

bool readWorkBuffer(Dirmend& d) {
    const int drive = d.drives.defaultDrive();
    if (!d.drives.readSectors(drive, firstWorkSector, workSectorCount, d.work)) {
        endSelectionWith(d, Message::readError);
        return false;
    }
    d.asRead = d.work;
    return true;
}

bool writeTablesAndDirectory(Dirmend& d) { return writeSectors(d, firstWorkSector, workSectorCount); }

bool writeDirectory(Dirmend& d) { return writeSectors(d, firstDirectorySector, directorySectorCount); }

}  // namespace dirmend
