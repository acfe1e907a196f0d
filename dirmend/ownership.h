// Who owns each cluster of the diskette: the ownership walk.
//
// Every chain that can be reached from the root directory is followed
// through allocation table copy 1: the chains of the root's files and
// folders, then those of the entries inside every folder, at every depth. A
// cluster belongs to the first chain that reaches it: the root's entries in
// directory order first, then each folder's entries, folders taken in the
// order they were reached. A chain that reaches a cluster another chain
// already owns shares it; the walk notes each such meeting once per pair.
//
// The walk is bounded whatever the diskette holds: a chain ends where it
// returns to one of its own clusters, leaves clusters 2 to 314 or meets a
// free cluster; a cluster is read as part of a folder at most once, so a
// folder that contains itself, or its parent, is not entered again; and no
// folder deeper than maxFolderDepth is entered.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dirmend/allocation_table.h"
#include "dirmend/work_buffer.h"

namespace dirmend {

inline constexpr int maxFolderDepth = 32;

// How the walk of one chain ended.
enum class ChainEnd {
    none,     // first cluster 0: the entry has no chain
    whole,    // at an end mark (FF8h to FFFh)
    free,     // a cluster of the chain is marked free
    outside,  // the chain leads outside clusters 2 to 314 (endValue says where)
    loops,    // the chain returns to one of its own clusters (endValue)
};

// One live entry reached by the walk, in the root or inside a folder.
struct OwnedEntry {
    // Inside a folder: the path from the root, names as stored (code page
    // 437) with a dot before a non-blank extension: "SUB\INNER.TXT". Empty
    // for a root entry.
    std::string path;
    int slot = -1;           // the root entry it is, or lies under (0 to 63)
    int depth = 0;           // 0 for a root entry
    int folderFirstCluster = 0;  // the folder it stands in (0: the root)
    std::array<std::uint8_t, entryBytes> bytes{};
    bool isFolder = false;
    int length = 0;            // clusters of its chain, up to where the chain ends
    ChainEnd end = ChainEnd::none;
    int endValue = 0;          // the cluster or table value where the chain ended
};

// Two chains that meet: `later` reached `cluster`, which `owner` reached first.
struct SharedCluster {
    int owner;  // indexes of entries
    int later;
    int cluster;
};

struct Ownership {
    std::vector<OwnedEntry> entries;  // root entries first, in directory order
    std::vector<SharedCluster> shared;
    // The folders whose clusters were read: their entries count above.
    int foldersEntered = 0;
    // Folders not entered because they lay deeper than maxFolderDepth.
    int foldersTooDeep = 0;

    // The entry (index into `entries`) whose chain reached `cluster` first,
    // or -1 when no chain reaches it.
    int ownerOf(int cluster) const {
        return isDataCluster(cluster) ? owner_[static_cast<std::size_t>(cluster)] : -1;
    }

    std::array<int, lastDataCluster + 1> owner_{};
};

// True for a directory entry that names a file, a folder or the volume
// label now: not erased (E5h), not never-used (F6h in byte 1), not empty
// (00h in byte 0).
bool isLiveEntry(std::span<const std::uint8_t, entryBytes> e);
// A piece of a long file name (attribute 0Fh), not a file of its own.
bool isLongNamePiece(std::span<const std::uint8_t, entryBytes> e);
// "." or ".." as a folder stores them.
bool isDotEntry(std::span<const std::uint8_t, entryBytes> e);

// A name that DOS does not take for a file or folder: a control character
// (05h stands for E5h in the first byte), DEL, one of * ? < > | " \ / : .
// in the 11 stored bytes, or a blank first.
bool nameIsInvalid(std::span<const std::uint8_t, entryBytes> e);
// A volume label that DOS does not take: a control character, DEL, a byte
// above 7Fh, or one of * ? . , ; : / \ | + = < > [ ] ".
bool labelIsInvalid(std::span<const std::uint8_t, entryBytes> e);

// Walks every chain reachable from the root. `work` holds the tables and
// the root directory; `image` the whole diskette, for the folders' clusters.
Ownership walkOwnership(const WorkBuffer& work, const DisketteImage& image);

}  // namespace dirmend
