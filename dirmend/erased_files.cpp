/*
 * Finds which clusters something on the diskette still holds and, from that, judges how much of an
 * erased file can come back. clustersInUse folds both table copies, the first clusters of live
 * root entries and the ownership walk into one flag per cluster. judgeErased takes that array as
 * given, so it must be built from the same work buffer first. The clusters of the file that are no
 * longer free are gathered, in file order, into stretches by addMissing.
 */
#include "dirmend/erased_files.h"

#include <algorithm>

namespace dirmend {

namespace {

// Clusters `from` to `to` of the file join the missing stretches.
void addMissing(ErasedFile& file, long from, long to) {
    // Stretches are added in rising order, so one that starts right after the last one merges into
    // it: {3,3} followed by cluster 4 gives {3,4}, while cluster 6 would start a new stretch.
    if (!file.missing.empty() && file.missing.back().to == from - 1) file.missing.back().to = to;
    else file.missing.push_back({from, to});
}

}  // namespace

ClusterUse clustersInUse(const WorkBuffer& work, const Ownership& owners) {
    ClusterUse taken{};
    for (int copy : {1, 2}) {
        const auto table = tableCopy(work, copy);
        for (int n = firstDataCluster; n <= lastDataCluster; ++n) {
            const int value = tableEntry(table, n);
            if (value == freeCluster) continue;
            taken[static_cast<std::size_t>(n)] = true;
            // A table value that is itself a data cluster also marks the cluster it points to as
            // taken, even where that cluster's own entry reads free.
            if (isDataCluster(value)) taken[static_cast<std::size_t>(value)] = true;
        }
    }
    for (int i = 0; i < entryCount; ++i) {
        const auto e = entry(work, i);
        if (isErased(e) || isNeverUsed(e)) continue;
        if (isDataCluster(firstCluster(e))) taken[static_cast<std::size_t>(firstCluster(e))] = true;
    }
    for (int c = firstDataCluster; c <= lastDataCluster; ++c) {
        if (owners.ownerOf(c) >= 0) taken[static_cast<std::size_t>(c)] = true;
    }
    return taken;
}

std::string_view gradeName(Grade grade) {
    switch (grade) {
    case Grade::good: return "GOOD";
    case Grade::partial: return "PARTIAL";
    case Grade::lost: break;
    }
    return "LOST";
}

std::optional<ErasedFile> judgeErased(const WorkBuffer& work, const ClusterUse& taken, int index) {
    const auto e = entry(work, index);
    if (!isErased(e) || isNeverUsed(e) || isLongNamePiece(e)) return std::nullopt;
    ErasedFile file;
    file.firstCluster = firstCluster(e);
    file.size = fileSize(e);
    // Rounded up to whole sectors' bytes, worked in 64 bits so that a size near the 32-bit limit
    // cannot wrap: with 512-byte sectors, a size of 1000 needs 2.
    file.clusters = static_cast<long>((static_cast<std::uint64_t>(file.size) + Diskettes::sectorBytes - 1) /
                                      Diskettes::sectorBytes);
    const auto isTaken = [&taken](int c) { return taken[static_cast<std::size_t>(c)]; };
    // Each of these cases returns the default LOST grade with no missing stretches.
    if (file.size == 0 || !isDataCluster(file.firstCluster) || isTaken(file.firstCluster)) return file;

    // Only the clusters up to the end of the diskette are looked at; the
    // rest of a size larger than that is one missing stretch.
    const long onDiskette = std::min<long>(file.clusters, lastDataCluster - file.firstCluster + 1);
    // Cluster 0 was found free above, so k starts at 1. With first cluster 310, 10 clusters and
    // 314 as the last data cluster, 5 clusters lie on the diskette: clusters 1 to 4 are checked
    // here, and 5 to 9 become one stretch below.
    for (long k = 1; k < onDiskette; ++k) {
        if (isTaken(file.cluster(k))) addMissing(file, k, k);
    }
    if (onDiskette < file.clusters) addMissing(file, onDiskette, file.clusters - 1);
    file.grade = file.missing.empty() ? Grade::good : Grade::partial;
    return file;
}

}  // namespace dirmend
