#include "dirmend/recover.h"

#include "dirmend/allocation_table.h"
#include "dirmend/console.h"
#include "dirmend/file_number_prompt.h"
#include "dirmend/messages.h"
#include "dirmend/sector_transfer.h"

namespace dirmend {

namespace {

constexpr std::uint8_t recoveredMark = 'Z';

// True when the cluster is free in both table copies, so that marking it
// takes it from no other file.
bool isFreeInBothCopies(const WorkBuffer& work, int cluster) {
    return tableEntry(tableCopy(work, 1), cluster) == freeCluster &&
           tableEntry(tableCopy(work, 2), cluster) == freeCluster;
}

void refuse(Dirmend& d, Message m) {
    print(d.pc, m);
    waitForKey(d.pc);
}

}  // namespace

void recover(Dirmend& d) {
    print(d.pc, Message::recoverHeading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    const auto e = entry(d.work, *index);
    if (!isErased(e)) return refuse(d, Message::activeFile);
    if (isNeverUsed(e)) return refuse(d, Message::emptyEntry);
    const int cluster = firstCluster(e);
    if (!isDataCluster(cluster)) return refuse(d, Message::firstClusterInvalid);
    if (!isFreeInBothCopies(d.work, cluster)) return refuse(d, Message::firstClusterInUse);

    e[field::name] = recoveredMark;
    markEndOfChain(d.work, cluster);
    writeTablesAndDirectory(d);
}

}  // namespace dirmend
