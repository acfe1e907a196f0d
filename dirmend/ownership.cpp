/*
 * Builds the ownership record of a diskette. A Walk object takes each live root entry from the
 * work buffer, follows its chain through allocation table copy 1 and marks the clusters it
 * reaches, then reads the folders it found, one at a time from a queue, out of the whole diskette
 * image, and handles their entries the same way. The entry and name tests below serve this walk
 * and other callers. All walk state lives in the Walk object, so each walkOwnership call starts
 * afresh.
 */
#include "dirmend/ownership.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace dirmend {

namespace {

constexpr std::uint8_t longNameAttribute = 0x0F;
// Each cluster is read as one sector, so a folder cluster holds this many entries; with 512-byte
// sectors and 32-byte entries that is 16.
constexpr int entriesPerCluster = Diskettes::sectorBytes / entryBytes;

// "NAME.EXT" from the 11 stored bytes, blanks at the end of each part
// dropped.
std::string dottedName(std::span<const std::uint8_t, entryBytes> e) {
    // Bytes 0 to 7 are the name and the rest up to nameAndExtension the extension: "LETTER  TXT"
    // gives "LETTER.TXT", and "README     " gives "README" with no dot.
    std::string name(e.begin(), e.begin() + 8);
    std::string ext(e.begin() + 8, e.begin() + field::nameAndExtension);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? name : name + "." + ext;
}

class Walk {
public:
    Walk(const WorkBuffer& work, const DisketteImage& image) : work_(work), image_(image) {
        // -1 marks a cluster that no chain has reached; ownerOf and the owner test in walkChain
        // rely on it.
        result_.owner_.fill(-1);
    }

    Ownership run() {
        for (int i = 0; i < entryCount; ++i) {
            const auto e = entry(work_, i);
            if (!isLiveEntry(e) || isLongNamePiece(e)) continue;
            OwnedEntry owned;
            owned.slot = i;
            std::copy(e.begin(), e.end(), owned.bytes.begin());
            add(std::move(owned));
        }
        // Every root entry is added first; entering a folder can queue more folders, so the loop
        // runs until none is waiting.
        while (!folders_.empty()) {
            const int f = folders_.front();
            folders_.pop_front();
            enter(f);
        }
        return std::move(result_);
    }

private:
    // Takes the entry into the result and walks its chain.
    void add(OwnedEntry owned) {
        const auto e = std::span<const std::uint8_t, entryBytes>(owned.bytes);
        owned.isFolder = (e[field::attribute] & attribute::subdirectory) != 0 &&
                         (e[field::attribute] & attribute::volumeLabel) == 0;
        const int index = static_cast<int>(result_.entries.size());
        result_.entries.push_back(std::move(owned));
        // A volume label names no clusters, whatever its field holds.
        if ((e[field::attribute] & attribute::volumeLabel) != 0) return;
        std::vector<int> clusters = walkChain(index, firstCluster(e));
        // Only a folder whose chain gave at least one cluster is queued; its cluster list and
        // entry index are stored side by side, and the queue holds their position.
        if (result_.entries[static_cast<std::size_t>(index)].isFolder && !clusters.empty()) {
            folderClusters_.push_back(std::move(clusters));
            folderOf_.push_back(index);
            folders_.push_back(static_cast<int>(folderOf_.size()) - 1);
        }
    }

    // Follows the chain from `c` through copy 1, taking each cluster that no
    // chain owns yet; the clusters of the chain in order.
    std::vector<int> walkChain(int index, int c) {
        OwnedEntry& owned = result_.entries[static_cast<std::size_t>(index)];
        std::vector<int> clusters;
        if (c == freeCluster) return clusters;
        // seen is kept per chain and finds a return to one of the chain's own clusters; toldOwners
        // reports each other owner once for this chain. Example: 5 to 6 to 5 takes clusters 5 and
        // 6, length 2, and ends as loops with endValue 5.
        std::array<bool, lastDataCluster + 1> seen{};
        std::vector<int> toldOwners;
        for (;;) {
            if (!isDataCluster(c)) {
                owned.end = ChainEnd::outside;
                owned.endValue = c;
                break;
            }
            if (seen[static_cast<std::size_t>(c)]) {
                owned.end = ChainEnd::loops;
                owned.endValue = c;
                break;
            }
            seen[static_cast<std::size_t>(c)] = true;
            clusters.push_back(c);
            ++owned.length;
            int& owner = result_.owner_[static_cast<std::size_t>(c)];
            if (owner < 0) {
                owner = index;
            } else if (owner != index &&
                       std::find(toldOwners.begin(), toldOwners.end(), owner) == toldOwners.end()) {
                toldOwners.push_back(owner);
                result_.shared.push_back({owner, index, c});
            }
            const int next = nextCluster(work_, c);
            // endValue here is the last cluster taken, whose own table entry is free, not the free
            // value itself.
            if (next == freeCluster) {
                owned.end = ChainEnd::free;
                owned.endValue = c;
                break;
            }
            if (isEndMark(next)) {
                owned.end = ChainEnd::whole;
                break;
            }
            c = next;
        }
        return clusters;
    }

    // Reads the entries of folder `f` from its clusters and walks each live
    // one; a cluster already read as a folder is not read again.
    void enter(int f) {
        const int parent = folderOf_[static_cast<std::size_t>(f)];
        // A copy, not a reference: add pushes onto entries and may move them. The cluster list
        // below is copied because add may also move folderClusters_.
        const OwnedEntry folder = result_.entries[static_cast<std::size_t>(parent)];
        // A folder at depth 32 is not entered, so entries reach depth 32 at most.
        if (folder.depth + 1 > maxFolderDepth) {
            ++result_.foldersTooDeep;
            return;
        }
        const std::vector<int> clusters = folderClusters_[static_cast<std::size_t>(f)];
        const std::string prefix =
            (folder.path.empty() ? dottedName(folder.bytes) : folder.path) + "\\";
        for (int c : clusters) {
            // Meeting a cluster already read as a folder stops the whole folder, not just that
            // cluster, so a folder that leads back into itself or into another folder is cut
            // there.
            if (readAsFolder_[static_cast<std::size_t>(c)]) return;
            readAsFolder_[static_cast<std::size_t>(c)] = true;
            if (c == clusters.front()) ++result_.foldersEntered;
            const std::size_t at = static_cast<std::size_t>(sectorOfCluster(c)) * Diskettes::sectorBytes;
            for (int k = 0; k < entriesPerCluster; ++k) {
                const auto e = std::span<const std::uint8_t, entryBytes>(
                    image_.data() + at + static_cast<std::size_t>(k) * entryBytes, entryBytes);
                // The clusters after this one are not read either.
                if (e[0] == 0x00) return;  // the end of the folder
                if (!isLiveEntry(e) || isLongNamePiece(e) || isDotEntry(e)) continue;
                OwnedEntry owned;
                owned.slot = folder.slot;
                owned.depth = folder.depth + 1;
                owned.folderFirstCluster = clusters.front();
                owned.path = prefix + dottedName(e);
                std::copy(e.begin(), e.end(), owned.bytes.begin());
                add(std::move(owned));
            }
        }
    }

    const WorkBuffer& work_;
    const DisketteImage& image_;
    Ownership result_;
    std::vector<std::vector<int>> folderClusters_;  // of each folder reached
    std::vector<int> folderOf_;                      // its entry
    std::deque<int> folders_;                        // waiting to be entered
    std::array<bool, lastDataCluster + 1> readAsFolder_{};
};

}  // namespace

bool isLiveEntry(std::span<const std::uint8_t, entryBytes> e) {
    return !isErased(e) && !isNeverUsed(e) && e[0] != 0x00;
}

bool isLongNamePiece(std::span<const std::uint8_t, entryBytes> e) {
    return e[field::attribute] == longNameAttribute;
}

bool isDotEntry(std::span<const std::uint8_t, entryBytes> e) {
    // Only the 11 stored bytes are compared, not the terminating NUL of these arrays.
    static constexpr char dot[] = ".          ";
    static constexpr char dotDot[] = "..         ";
    return std::equal(e.begin(), e.begin() + field::nameAndExtension, dot) ||
           std::equal(e.begin(), e.begin() + field::nameAndExtension, dotDot);
}

// Bytes above 7Fh and lowercase letters pass here, unlike in labelIsInvalid.
bool nameIsInvalid(std::span<const std::uint8_t, entryBytes> e) {
    constexpr std::string_view forbidden = "*?<>|\"\\/:.";
    if (e[0] == ' ') return true;
    for (int b = 0; b < field::nameAndExtension; ++b) {
        const std::uint8_t c = e[static_cast<std::size_t>(b)];
        if ((c < 0x20 && !(b == 0 && c == 0x05)) || c == 0x7F) return true;
        if (forbidden.find(static_cast<char>(c)) != std::string_view::npos) return true;
    }
    return false;
}

bool labelIsInvalid(std::span<const std::uint8_t, entryBytes> e) {
    // There is no blank-first rule here, so a label may begin with a blank.
    constexpr std::string_view forbidden = "*?.,;:/\\|+=<>[]\"";
    for (int b = 0; b < field::nameAndExtension; ++b) {
        const std::uint8_t c = e[static_cast<std::size_t>(b)];
        if (c < 0x20 || c >= 0x7F) return true;
        if (forbidden.find(static_cast<char>(c)) != std::string_view::npos) return true;
    }
    return false;
}

Ownership walkOwnership(const WorkBuffer& work, const DisketteImage& image) { return Walk(work, image).run(); }

}  // namespace dirmend
