/*
 * Lists the sectors of one directory entry. sectorListing asks for the file number, followChain
 * collects the sectors of the entry's chain, and the fields are printed in chain order, with a
 * damage line when the walk stopped early.
 */
#include "dirmend/sector_listing.h"

#include <algorithm>
#include <cstdio>

#include "dirmend/console.h"
#include "dirmend/file_number_prompt.h"
#include "dirmend/messages.h"

namespace dirmend {

namespace {

// A blank, then the sector number right-aligned in three characters.
void printSectorField(platform::Pc& pc, int sector) {
    char field[8];
    // Four characters and the terminator fit in eight bytes for any sector below 1000.
    std::snprintf(field, sizeof field, " %3d", sector);
    printText(pc, field);
}

void printEntryName(platform::Pc& pc, std::span<const std::uint8_t, entryBytes> e) {
    std::array<std::uint8_t, field::nameAndExtension> name{};
    std::copy_n(e.begin(), name.size(), name.begin());
    std::replace(name.begin(), name.end(), std::uint8_t{'$'}, std::uint8_t{' '});
    putBytes(pc, name);
}

}  // namespace

SectorChain followChain(const WorkBuffer& work, int firstCluster) {
    SectorChain chain;
    std::array<bool, lastDataCluster + 1> seen{};
    int c = firstCluster;
    // A first cluster of 0 gives an empty chain that is not damaged. seen lets each cluster in
    // once, so count never passes dataClusterCount, the size of sectors.
    while (c != freeCluster && !isEndMark(c)) {
        if (!isDataCluster(c)) {
            chain.damaged = true;
            break;
        }
        if (seen[static_cast<std::size_t>(c)]) {
            chain.damaged = true;
            chain.loopsBackTo = c;
            break;
        }
        seen[static_cast<std::size_t>(c)] = true;
        chain.sectors[static_cast<std::size_t>(chain.count++)] = sectorOfCluster(c);
        c = nextCluster(work, c);
        // Set after every step, so it tells whether the last table value read was free; a walk
        // stopped by damage leaves it false.
        chain.endsAtFree = c == freeCluster;
    }
    return chain;
}

void sectorListing(Dirmend& d) {
    print(d.pc, Message::sectorListHeading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    const auto e = entry(d.work, *index);
    // Only a never-used entry is refused; erased and active entries are both listed.
    if (isNeverUsed(e)) return printAndWait(d.pc, Message::emptyEntry);
    clearScreen(d.pc);
    print(d.pc, Message::sectorListHeading);
    printText(d.pc, "\r\n\n");
    printEntryName(d.pc, e);
    printText(d.pc, "\r\n\n");
    const SectorChain chain = followChain(d.work, firstCluster(e));
    for (int i = 0; i < chain.count; ++i) printSectorField(d.pc, chain.sectors[static_cast<std::size_t>(i)]);
    if (chain.damaged) print(d.pc, Message::chainDamaged);
    print(d.pc, Message::continuePrompt);
    waitForKey(d.pc);
}

}  // namespace dirmend
