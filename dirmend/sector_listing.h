// The sector listing: the logical sectors a file occupies, found by following
// its chain through allocation table copy 1 from the entry's first cluster.
#pragma once
#include <array>

#include "dirmend/allocation_table.h"
#include "dirmend/dirmend.h"

namespace dirmend {

// The walk of one chain. It ends at a free entry (0x000) or an end mark
// (0xFF8 to 0xFFF). Any other value outside clusters 2 to 314, or a chain
// still going after 313 clusters (a cycle), is damage: the walk stops there.
struct SectorChain {
    std::array<int, dataClusterCount> sectors{};
    int count = 0;
    bool damaged = false;
};
SectorChain followChain(const WorkBuffer& work, int firstCluster);

// Selection 3 after the directory listing: heading, file-number prompt, then
// the entry's name and its sectors, twenty 4-character fields to a row.
void sectorListing(Dirmend& d);

}  // namespace dirmend
