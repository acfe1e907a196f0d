/*
 * Reads 12-bit entries of the allocation table copies in the work buffer and marks chain ends:
 * lookups follow copy 1 only, while marking sets the entry in copies 1 and 2 alike.
 */
#include "dirmend/allocation_table.h"

namespace dirmend {

namespace {

constexpr bool hasEntry(int n) { return n >= 0 && n <= lastTableEntry; }

constexpr std::size_t wordOffset(int n) { return static_cast<std::size_t>(n + n / 2); }

void markInCopy(std::span<std::uint8_t, tableBytes> copy, int n) {
    const std::size_t p = wordOffset(n);
    unsigned w = copy[p] | (copy[p + 1] << 8);
    // For n = 3 the word starts at byte 4, and 0xFFF0 sets its high 12 bits while keeping the low
    // 4 bits, which belong to entry 2.
    w |= (n % 2 == 0) ? 0x0FFFu : 0xFFF0u;
    copy[p] = static_cast<std::uint8_t>(w & 0xFF);
    copy[p + 1] = static_cast<std::uint8_t>(w >> 8);
}

}  // namespace

int tableEntry(std::span<const std::uint8_t, tableBytes> copy, int n) {
    if (!hasEntry(n)) return endOfChain;
    const std::size_t p = wordOffset(n);
    unsigned w = copy[p] | (copy[p + 1] << 8);
    if (n % 2 != 0) w >>= 4;
    return static_cast<int>(w & 0xFFF);
}

int nextCluster(const WorkBuffer& work, int n) { return tableEntry(tableCopy(work, 1), n); }

void markEndOfChain(WorkBuffer& work, int n) {
    if (!hasEntry(n)) return;
    markInCopy(tableCopy(work, 1), n);
    markInCopy(tableCopy(work, 2), n);
}

}  // namespace dirmend
