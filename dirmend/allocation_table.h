// The 12-bit file allocation table of the 160K diskette, in the work buffer.
// Entry n concerns cluster n and lies in the 16-bit word (low byte first) that
// starts at byte n + n / 2 of a table copy: the low 12 bits for even n, the
// high 12 bits for odd n. Cluster c is logical sector c + 5.
#pragma once
#include "dirmend/work_buffer.h"

namespace dirmend {

inline constexpr int firstDataCluster = 2;
inline constexpr int lastDataCluster = 314;       // logical sector 319
inline constexpr int dataClusterCount = 313;
// Entries 0 to 340 lie wholly inside the 512 bytes of a table copy.
inline constexpr int lastTableEntry = 340;

inline constexpr int freeCluster = 0x000;
inline constexpr int endOfChain = 0xFFF;
inline constexpr int badCluster = 0xFF7;
inline constexpr int firstEndMark = 0xFF8;  // 0xFF8 to 0xFFF all end a chain

// Entry n of one table copy. An n outside 0 to 340 has no entry in the table
// and reads as end of chain.
int tableEntry(std::span<const std::uint8_t, tableBytes> copy, int n);

// The next cluster of cluster n: its entry in copy 1.
int nextCluster(const WorkBuffer& work, int n);

// Sets the entry of cluster n to 0xFFF in copy 1 and copy 2 of the work
// buffer, each copy in place, by OR-ing the entry's 12 bits into its word so
// that the 4 bits of the neighbouring entry stay as each copy held them. An n
// outside 0 to 340 changes nothing. Nothing is written to the diskette.
void markEndOfChain(WorkBuffer& work, int n);

// The logical sector that holds cluster c.
constexpr int sectorOfCluster(int c) { return c + 5; }

// True for a cluster number that names a cluster of the data area.
constexpr bool isDataCluster(int c) { return c >= firstDataCluster && c <= lastDataCluster; }

// True for a table value that ends a chain (0xFF8 to 0xFFF).
constexpr bool isEndMark(int value) { return value >= firstEndMark && value <= endOfChain; }

}  // namespace dirmend
