#include "dirmend/recover.h"

#include <algorithm>

#include "dirmend/allocation_table.h"
#include "dirmend/console.h"
#include "dirmend/file_number_prompt.h"
#include "dirmend/sector_transfer.h"

namespace dirmend {

namespace {

constexpr std::uint8_t recoveredMark = 'Z';

// An entry that names a file or directory of the diskette now (an entry
// whose first byte is 00h counts: recover would not make a second one).
bool isLive(std::span<const std::uint8_t, entryBytes> e) { return !isErased(e) && !isNeverUsed(e); }

// True when the cluster is free in both table copies and no chain of either
// copy leads into it, so that marking it takes it from no other file.
bool isUnclaimedInTables(const WorkBuffer& work, int cluster) {
    for (int copy : {1, 2}) {
        const auto table = tableCopy(work, copy);
        if (tableEntry(table, cluster) != freeCluster) return false;
        for (int n = firstDataCluster; n <= lastDataCluster; ++n) {
            if (n != cluster && tableEntry(table, n) == cluster) return false;
        }
    }
    return true;
}

bool isFirstClusterOfLiveEntry(const WorkBuffer& work, int cluster, int except) {
    for (int i = 0; i < entryCount; ++i) {
        const auto e = entry(work, i);
        if (i != except && isLive(e) && firstCluster(e) == cluster) return true;
    }
    return false;
}

bool nameIsTaken(const WorkBuffer& work, int index) {
    std::array<std::uint8_t, field::nameAndExtension> name{};
    const auto e = entry(work, index);
    std::copy_n(e.begin(), name.size(), name.begin());
    name[0] = recoveredMark;
    for (int i = 0; i < entryCount; ++i) {
        const auto other = entry(work, i);
        if (i != index && isLive(other) && std::equal(name.begin(), name.end(), other.begin())) return true;
    }
    return false;
}

}  // namespace

std::optional<Message> recoverRefusal(const WorkBuffer& work, const Ownership& owners, int index) {
    const auto e = entry(work, index);
    if (!isErased(e)) return Message::activeFile;
    if (isNeverUsed(e)) return Message::emptyEntry;
    // A folder brought back by its first sector would hold entries whose
    // chains are gone; a label would be a second one, or differ from the
    // boot sector's.
    if ((e[field::attribute] & (attribute::volumeLabel | attribute::subdirectory)) != 0)
        return Message::labelOrDirectory;
    const int cluster = firstCluster(e);
    if (!isDataCluster(cluster)) return Message::firstClusterInvalid;
    if (!isUnclaimedInTables(work, cluster) || isFirstClusterOfLiveEntry(work, cluster, index) ||
        owners.ownerOf(cluster) >= 0)
        return Message::firstClusterInUse;
    if (nameIsTaken(work, index)) return Message::nameInUse;
    std::array<std::uint8_t, entryBytes> recovered{};
    std::copy(e.begin(), e.end(), recovered.begin());
    recovered[field::name] = recoveredMark;
    if (nameIsInvalid(recovered)) return Message::nameInvalid;
    return std::nullopt;
}

void recover(Dirmend& d) {
    print(d.pc, Message::recoverHeading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    const Ownership owners = walkOwnership(d.work, *d.image);
    if (const std::optional<Message> refusal = recoverRefusal(d.work, owners, *index))
        return printAndWait(d.pc, *refusal);

    const std::string what = changeName("recover", d.work, *index);
    const auto e = entry(d.work, *index);
    e[field::name] = recoveredMark;
    markEndOfChain(d.work, firstCluster(e));
    writeTablesAndDirectory(d, what);
}

}  // namespace dirmend
