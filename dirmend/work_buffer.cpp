/*
 * Cuts the work sectors and the boot sector out of a whole diskette image and gives fixed-size
 * views into the work buffer: one 32-byte directory entry, one allocation table copy, or the
 * directory part. Bad indexes throw before any pointer is made. The small readers decode an
 * entry's marks and its little-endian cluster and size fields.
 */
#include "dirmend/work_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace dirmend {

namespace {

std::size_t entryOffset(int index) {
    if (index < 0 || index >= entryCount) throw std::out_of_range("directory entry index");
    // Entry 3 begins at 1024 + 32 * 3 = 1120 in the buffer.
    return static_cast<std::size_t>(directoryOffset + entryBytes * index);
}

std::size_t copyOffset(int copy) {
    if (copy != 1 && copy != 2) throw std::out_of_range("allocation table copy");
    // Copy 1 starts at byte 0 and copy 2 at byte 512, one sector each.
    return static_cast<std::size_t>(tableBytes * (copy - 1));
}

}  // namespace

BootSector bootSectorOf(const DisketteImage& image) {
    BootSector boot{};
    std::copy_n(image.begin(), boot.size(), boot.begin());
    return boot;
}

WorkBuffer workBufferOf(const DisketteImage& image) {
    WorkBuffer work{};
    // Sector 1 begins at byte 512 of the image; 3,072 bytes carry the copy through sector 6.
    std::copy_n(image.begin() + firstWorkSector * Diskettes::sectorBytes, work.size(), work.begin());
    return work;
}

std::span<std::uint8_t, entryBytes> entry(WorkBuffer& work, int index) {
    return std::span<std::uint8_t, entryBytes>(work.data() + entryOffset(index), entryBytes);
}

std::span<const std::uint8_t, entryBytes> entry(const WorkBuffer& work, int index) {
    return std::span<const std::uint8_t, entryBytes>(work.data() + entryOffset(index), entryBytes);
}

std::span<std::uint8_t, tableBytes> tableCopy(WorkBuffer& work, int copy) {
    return std::span<std::uint8_t, tableBytes>(work.data() + copyOffset(copy), tableBytes);
}

std::span<const std::uint8_t, tableBytes> tableCopy(const WorkBuffer& work, int copy) {
    return std::span<const std::uint8_t, tableBytes>(work.data() + copyOffset(copy), tableBytes);
}

std::span<const std::uint8_t> directoryPart(const WorkBuffer& work) {
    // From offset 1024 to 3072: 2,048 bytes, exactly 64 entries of 32.
    return std::span<const std::uint8_t>(work.data() + directoryOffset, workBufferBytes - directoryOffset);
}

bool isNeverUsed(std::span<const std::uint8_t, entryBytes> e) { return e[1] == neverUsedMark; }

bool isErased(std::span<const std::uint8_t, entryBytes> e) { return e[0] == erasedMark; }

int firstCluster(std::span<const std::uint8_t, entryBytes> e) {
    return e[field::firstCluster] | (e[field::firstCluster + 1] << 8);
}

std::uint32_t fileSize(std::span<const std::uint8_t, entryBytes> e) {
    const auto at = static_cast<std::size_t>(field::size);
    // The top byte is widened to 32 bits before its shift, since a byte of 0x80 or more shifted 24
    // places would not fit a signed int.
    return e[at] | (e[at + 1] << 8) | (e[at + 2] << 16) | (static_cast<std::uint32_t>(e[at + 3]) << 24);
}

}  // namespace dirmend
