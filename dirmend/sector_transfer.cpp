#include "dirmend/sector_transfer.h"

#include <algorithm>

#include "dirmend/messages.h"
#include "dirmend/write_guard.h"

namespace dirmend {

namespace {

constexpr int bootSector = 0;
constexpr int checkedSectorCount = 1 + workSectorCount;  // sectors 0 to 6

// Writes `count` sectors from `first`, taken from the work buffer at the
// matching offset. The image is held against other programs from the
// re-read until the write is on the disk: the re-read must show the 160K
// layout and exactly what the listing read, or nothing is written.
bool writeSectors(Dirmend& d, int first, int count, const std::string& what) {
    const int drive = d.drives.defaultDrive();
    Diskettes::Change change = d.drives.change(drive);
    if (!change) {
        // Held by another program past the wait: the in-use message; gone or
        // unreadable: the read error; there but not to be written: the write
        // error.
        WorkBuffer probe{};
        printAndWait(d.pc, change.busy() ? Message::diskInUse
                           : d.drives.readSectors(drive, firstWorkSector, workSectorCount, probe) ? Message::writeError
                                                                                                  : Message::readError);
        return false;
    }
    std::array<std::uint8_t, checkedSectorCount * Diskettes::sectorBytes> sectors{};
    if (!change.readSectors(bootSector, checkedSectorCount, sectors)) {
        printAndWait(d.pc, Message::readError);
        return false;
    }
    BootSector boot{};
    WorkBuffer now{};
    std::copy_n(sectors.begin(), boot.size(), boot.begin());
    std::copy_n(sectors.begin() + boot.size(), now.size(), now.begin());
    if (const WriteCheck check = judgeBeforeWrite(d, boot, now); check != WriteCheck::ok) {
        printAndWait(d.pc, refusalMessage(check));
        return false;
    }
    const std::size_t offset = static_cast<std::size_t>(first - firstWorkSector) * Diskettes::sectorBytes;
    const std::span<const std::uint8_t> from(d.work.data() + offset, d.work.size() - offset);
    if (!change.writeSectors(first, count, from, platform::UndoNote{firstWorkSector, workSectorCount, what})) {
        printAndWait(d.pc, Message::writeError);
        return false;
    }
    return true;
}

}  // namespace

bool readDiskette(const Diskettes& drives, int drive, DisketteImage& image) {
    return drives.readSectors(drive, 0, Diskettes::sectorCount, image);
}

bool readWorkBuffer(Dirmend& d) {
    if (!readDiskette(d.drives, d.drives.defaultDrive(), *d.image)) {
        printAndWait(d.pc, Message::readError);
        return false;
    }
    d.work = workBufferOf(*d.image);
    d.asRead = d.work;
    return true;
}

bool writeTablesAndDirectory(Dirmend& d, const std::string& what) {
    return writeSectors(d, firstWorkSector, workSectorCount, what);
}

bool writeDirectory(Dirmend& d, const std::string& what) {
    return writeSectors(d, firstDirectorySector, directorySectorCount, what);
}

std::string changeName(const char* selection, const WorkBuffer& work, int index) {
    const auto e = entry(work, index);
    return std::string(selection) + " file " + std::to_string(index + 1) + ": " +
           std::string(e.begin(), e.begin() + field::nameAndExtension);
}

}  // namespace dirmend
