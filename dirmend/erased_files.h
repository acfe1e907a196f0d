// What an erased file can still give back. Erasing a file marks its entry
// with E5h and frees its chain in the tables, but leaves its first cluster and
// its size in the entry and its data in the sectors until another file takes
// them. DOS writes a file to free space cluster after cluster from the lowest
// free one, so an erased file is taken to have lain contiguously from its
// first cluster, as many clusters as its size needs; each of them that is
// still free holds what the file left there.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dirmend/allocation_table.h"
#include "dirmend/ownership.h"

namespace dirmend {

// The clusters that something on the diskette holds: taken[c] for cluster c.
using ClusterUse = std::array<bool, lastTableEntry + 1>;

// Every cluster that is not free in either table copy, that an entry of
// either copy leads into, that a live root entry starts at, or that the
// ownership walk gives to a file or folder (a file in a folder whose chain
// the table reads as free included). A cluster free by all of these counts
// as free.
ClusterUse clustersInUse(const WorkBuffer& work, const Ownership& owners);

enum class Grade {
    good,     // every cluster the size needs is free and on the diskette
    partial,  // the first cluster is free, some later ones are not
    lost,     // the first cluster is taken or not on the diskette, or the size is 0
};

std::string_view gradeName(Grade grade);  // "GOOD", "PARTIAL", "LOST"

// A stretch of the file that cannot come back: clusters `from` to `to` of
// the file, counted from 0.
struct MissingClusters {
    long from = 0;
    long to = 0;
};

struct ErasedFile {
    Grade grade = Grade::lost;
    int firstCluster = 0;
    std::uint32_t size = 0;
    long clusters = 0;  // as many as the size needs
    // For PARTIAL, the stretches of the file that other files hold now or
    // that would lie past the last cluster of the diskette.
    std::vector<MissingClusters> missing;

    // Cluster k of the file (0 to clusters - 1) as it lies on the diskette.
    int cluster(long k) const { return static_cast<int>(firstCluster + k); }
};

// The judgement of erased entry `index` (0 to 63), or nothing for an entry
// that is not an erased file (never-used entries and pieces of long names
// included).
std::optional<ErasedFile> judgeErased(const WorkBuffer& work, const ClusterUse& taken, int index);

}  // namespace dirmend
