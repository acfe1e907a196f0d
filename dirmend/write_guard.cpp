#include "dirmend/write_guard.h"

#include <algorithm>

namespace dirmend {

namespace {

constexpr std::uint8_t singleSided160k[] = {0xFE, 0xFF, 0xFF};

bool copyShowsLayout(std::span<const std::uint8_t, tableBytes> copy) {
    return std::equal(std::begin(singleSided160k), std::end(singleSided160k), copy.begin());
}

}  // namespace

bool showsSingleSidedLayout(const WorkBuffer& sectors) {
    return copyShowsLayout(tableCopy(sectors, 1)) && copyShowsLayout(tableCopy(sectors, 2));
}

WriteCheck checkBeforeWrite(const Dirmend& d, int drive) {
    WorkBuffer now{};
    if (!d.drives.readSectors(drive, firstWorkSector, workSectorCount, now)) return WriteCheck::unreadable;
    if (!showsSingleSidedLayout(now)) return WriteCheck::notSingleSided;
    if (now != d.asRead) return WriteCheck::changed;
    return WriteCheck::ok;
}

Message refusalMessage(WriteCheck check) {
    switch (check) {
    case WriteCheck::unreadable: return Message::readError;
    case WriteCheck::notSingleSided: return Message::notSingleSided;
    case WriteCheck::changed: return Message::diskChanged;
    case WriteCheck::ok: break;
    }
    return Message::writeError;
}

}  // namespace dirmend
