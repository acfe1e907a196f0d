// The work buffer: the image of diskette sectors 1 to 6 (allocation table
// copies 1 and 2, then the 64-entry directory), and the fields of a directory
// entry that DIRMEND reads and writes.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "devices/disk.h"

namespace dirmend {

using platform::Diskettes;

inline constexpr int firstWorkSector = 1;      // allocation table copy 1
inline constexpr int workSectorCount = 6;
inline constexpr int workBufferBytes = workSectorCount * Diskettes::sectorBytes;  // 3,072
inline constexpr int firstDirectorySector = 3;
inline constexpr int directorySectorCount = 4;
inline constexpr int tableBytes = Diskettes::sectorBytes;  // one allocation table copy
inline constexpr int directoryOffset = 1024;   // in the work buffer
inline constexpr int entryCount = 64;
inline constexpr int entryBytes = 32;

using WorkBuffer = std::array<std::uint8_t, workBufferBytes>;

// The boot sector, sector 0: DIRMEND reads it only to judge the layout.
inline constexpr int bootSector = 0;
using BootSector = std::array<std::uint8_t, Diskettes::sectorBytes>;

// The whole diskette, sectors 0 to 319: the folders' entries lie in the data
// area, where the ownership walk reads them.
using DisketteImage = std::array<std::uint8_t, static_cast<std::size_t>(Diskettes::imageBytes)>;

// Offsets inside a 32-byte directory entry.
namespace field {
inline constexpr int name = 0;           // 8 bytes, then the extension
inline constexpr int nameAndExtension = 11;
inline constexpr int attribute = 11;
inline constexpr int firstCluster = 26;  // 16 bits, low byte first
inline constexpr int size = 28;          // 32 bits, low byte first
}  // namespace field

inline constexpr std::uint8_t erasedMark = 0xE5;     // byte 0
inline constexpr std::uint8_t neverUsedMark = 0xF6;  // byte 1

// Attribute bits of the DOS directory entry that DIRMEND looks at.
namespace attribute {
inline constexpr std::uint8_t none = 0x00;
inline constexpr std::uint8_t hidden = 0x02;
inline constexpr std::uint8_t volumeLabel = 0x08;
inline constexpr std::uint8_t subdirectory = 0x10;
}  // namespace attribute

// The 32 bytes of directory entry `index` (0 to 63); an index outside the
// directory is a fault of the caller and throws std::out_of_range.
std::span<std::uint8_t, entryBytes> entry(WorkBuffer& work, int index);
std::span<const std::uint8_t, entryBytes> entry(const WorkBuffer& work, int index);

// Sectors 0 and 1 to 6 of a whole diskette.
BootSector bootSectorOf(const DisketteImage& image);
WorkBuffer workBufferOf(const DisketteImage& image);

// The two allocation table copies and the directory as parts of the buffer.
std::span<std::uint8_t, tableBytes> tableCopy(WorkBuffer& work, int copy);  // copy 1 or 2
std::span<const std::uint8_t, tableBytes> tableCopy(const WorkBuffer& work, int copy);
std::span<const std::uint8_t> directoryPart(const WorkBuffer& work);

// Byte 1 is 0xF6: the entry was never used.
bool isNeverUsed(std::span<const std::uint8_t, entryBytes> e);
// Byte 0 is 0xE5: the entry belongs to an erased file.
bool isErased(std::span<const std::uint8_t, entryBytes> e);
// The entry's first cluster, low byte first.
int firstCluster(std::span<const std::uint8_t, entryBytes> e);
// The entry's file size in bytes, low byte first.
std::uint32_t fileSize(std::span<const std::uint8_t, entryBytes> e);

}  // namespace dirmend
