#include "dirmend/sector_transfer.h"

#include "dirmend/messages.h"

namespace dirmend {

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

}  // namespace dirmend
