// The sector listing: the logical sectors a file occupies, found by following
// its chain through allocation table copy 1 from the entry's first cluster.
#pragma once
#include <array>

#include "dirmend/allocation_table.h"
#include "dirmend/dirmend.h"

namespace dirmend {

// The walk of one chain. It ends at a free entry (0x000) or an end mark
// (0xFF8 to 0xFFF). Any other value outside clusters 2 to 314, or a chain
// that returns to one of its own clusters, is damage: the walk stops there,
// before the sector it would show again.
struct SectorChain {
    std::array<int, dataClusterCount> sectors{};
    int count = 0;
    bool damaged = false;
    int loopsBackTo = 0;    // the cluster the chain returns to, 0 when it does not
    bool endsAtFree = false;  // a cluster of the chain has a free entry
};
SectorChain followChain(const WorkBuffer& work, int firstCluster);

// Selection 3 after the directory listing: heading, file-number prompt, then
// the entry's name and its sectors, twenty 4-character fields to a row.
void sectorListing(Dirmend& d);

}  // namespace dirmend
