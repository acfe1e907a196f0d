// DIRMEND's program-wide state: the PC it runs on, the diskette drives, and
// the work buffer that holds the allocation tables and the directory while a
// selection runs. Every selection that needs the diskette refills the buffer;
// nothing else carries over from one selection to the next.
#pragma once
#include <memory>

#include "dirmend/work_buffer.h"
#include "devices/disk.h"
#include "pc/pc.h"

namespace dirmend {

struct Dirmend {
    platform::Pc& pc;
    platform::Diskettes& drives;
    // Sectors 1 to 6 as the selection's change leaves them.
    WorkBuffer work{};
    // Sectors 1 to 6 exactly as the directory listing read them: before a
    // write the diskette must still hold these bytes.
    WorkBuffer asRead{};
    // The whole diskette as the directory listing read it: the folders'
    // entries, for the ownership walk.
    std::unique_ptr<DisketteImage> image = std::make_unique<DisketteImage>();
};

}  // namespace dirmend
