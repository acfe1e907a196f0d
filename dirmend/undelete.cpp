/*
 * Turns one erased directory entry of a whole diskette image back into bytes and into lines for
 * the user. undeleteErased copies the boot sector and work buffer out of the image and refuses a
 * layout that layoutProblem rejects. It then computes once which clusters live files own and asks
 * judgeErased about the entry. A lost entry, a non-erased entry or an oversized one yields notes
 * only. Otherwise erasedContent builds the bytes, missingBytes describes the zero-filled
 * stretches, and every other erased entry whose on-diskette clusters overlap this one adds a note.
 */
#include "dirmend/undelete.h"

#include <algorithm>

#include "dirmend/write_guard.h"
#include "pc/cp437.h"

namespace dirmend {

std::vector<std::uint8_t> erasedContent(const ErasedFile& file, const DisketteImage& image) {
    // Clamping to largestFile bounds the buffer; file cluster k sits at byte k * sectorBytes, one
    // sector per cluster.
    const std::size_t size = std::min(file.size, largestFile);
    std::vector<std::uint8_t> bytes(size, 0);
    auto missing = file.missing.begin();
    for (long k = 0; static_cast<std::size_t>(k) * Diskettes::sectorBytes < size; ++k) {
        while (missing != file.missing.end() && missing->to < k) ++missing;
        // A cluster inside a missing stretch is skipped and keeps the zeros the vector started
        // with.
        if (missing != file.missing.end() && missing->from <= k) continue;
        const std::size_t at = static_cast<std::size_t>(k) * Diskettes::sectorBytes;
        const std::size_t from = static_cast<std::size_t>(sectorOfCluster(file.cluster(k))) * Diskettes::sectorBytes;
        // Only the last cluster can be short: size 1000 gives 512 bytes at k = 0 and 488 at k = 1.
        const std::size_t count = std::min<std::size_t>(Diskettes::sectorBytes, size - at);
        // A cluster whose sector would lie past the end of the image is left as zeros rather than
        // read.
        if (from + count > image.size()) continue;
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(from), count, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return bytes;
}

std::string missingBytes(const ErasedFile& file) {
    std::string text = "bytes ";
    for (std::size_t i = 0; i < file.missing.size(); ++i) {
        const MissingClusters& m = file.missing[i];
        const std::uint64_t from = static_cast<std::uint64_t>(m.from) * Diskettes::sectorBytes;
        // The end is cut at the file size: stretch 2 to 3 of an 1,800-byte file gives bytes 1024
        // to 1799, not 2047.
        const std::uint64_t to = std::min<std::uint64_t>(static_cast<std::uint64_t>(m.to + 1) * Diskettes::sectorBytes,
                                                         file.size) - 1;
        // The first stretch gets no separator, the last gets " and ", the rest ", ", so three
        // stretches read "a, b and c"; with none the text is just "bytes ".
        if (i > 0) text += i + 1 == file.missing.size() ? " and " : ", ";
        text += std::to_string(from) + " to " + std::to_string(to);
    }
    return text;
}

std::string shownName(std::span<const std::uint8_t, entryBytes> e) {
    std::string name(e.begin(), e.begin() + 8);
    std::string extension(e.begin() + 8, e.begin() + field::nameAndExtension);
    // An all-blank field leaves find_last_not_of at npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    const auto trim = [](std::string& s) { s.erase(s.find_last_not_of(' ') + 1); };
    trim(name);
    trim(extension);
    if (!extension.empty()) name += "." + extension;
    return platform::cp437StringToUtf8(name);
}

namespace {

// The clusters of the file from 0 to `count` - 1 that lie on the diskette.
struct ClusterRange {
    int from = 0;
    // The default range, 0 to -1, is empty, so a lost file overlaps nothing.
    int to = -1;
};
ClusterRange onDiskette(const ErasedFile& f) {
    if (f.grade == Grade::lost) return {};
    // The last cluster is clamped to lastDataCluster, so a size reaching past the diskette only
    // claims clusters that exist.
    return {f.firstCluster, static_cast<int>(std::min<long>(f.firstCluster + f.clusters - 1, lastDataCluster))};
}

std::string clusterText(int from, int to) {
    return from == to ? "cluster " + std::to_string(from) : "clusters " + std::to_string(from) + " to " + std::to_string(to);
}

}  // namespace

Undeleted undeleteErased(const DisketteImage& image, int index) {
    const BootSector boot = bootSectorOf(image);
    const WorkBuffer work = workBufferOf(image);
    Undeleted u;
    if (const std::optional<std::string> problem = layoutProblem(boot, work)) {
        u.notes.push_back("layout not 160K single-sided: " + *problem + "; nothing written");
        u.unusable = true;
        return u;
    }
    // The cluster use is computed once and shared by every judgeErased call below, including the
    // one for each other entry in the overlap loop.
    const ClusterUse taken = clustersInUse(work, walkOwnership(work, image));
    const auto e = entry(work, index);
    const std::string file = "file " + std::to_string(index + 1) + " (" + shownName(e) + ")";
    const std::optional<ErasedFile> erased = judgeErased(work, taken, index);
    if (!erased) {
        u.notes.push_back(file + ": not an erased file; nothing written");
        return u;
    }
    if (erased->grade == Grade::lost) {
        const int c = erased->firstCluster;
        u.notes.push_back(file + " is LOST: " +
                          (erased->size == 0      ? std::string("its size is 0")
                           : !isDataCluster(c)     ? "its first cluster " + std::to_string(c) + " is not on the diskette"
                                                   : "its first cluster " + std::to_string(c) + " belongs to another file now") +
                          "; nothing written");
        return u;
    }
    if (erased->size > largestFile) {
        u.notes.push_back(file + ": its size, " + std::to_string(erased->size) + " bytes, is more than a diskette holds; nothing written");
        return u;
    }
    u.bytes = erasedContent(*erased, image);
    // Only a GOOD grade counts as whole; any other grade that got this far has missing stretches.
    u.whole = erased->grade == Grade::good;
    if (!u.whole)
        u.notes.push_back(file + " is PARTIAL: " + missingBytes(*erased) +
                          " are missing (their clusters hold other files now, or lie past the end of the diskette); "
                          "written as zeros");
    // Two erased files that claim one cluster: only one of them can hold its
    // own data there, and the directory cannot tell which.
    const ClusterRange mine = onDiskette(*erased);
    for (int i = 0; i < entryCount; ++i) {
        if (i == index) continue;
        const std::optional<ErasedFile> other = judgeErased(work, taken, i);
        if (!other) continue;
        const ClusterRange theirs = onDiskette(*other);
        // The overlap is the intersection of the two ranges: 10 to 20 and 15 to 30 give 15 to 20,
        // and from > to means none.
        const int from = std::max(mine.from, theirs.from), to = std::min(mine.to, theirs.to);
        if (from > to) continue;
        u.notes.push_back("note: erased file " + std::to_string(i + 1) + " (" + shownName(entry(work, i)) +
                          ") claims " + clusterText(from, to) + " too; the data there may be its");
    }
    return u;
}

}  // namespace dirmend
