/*
 * Builds a map of the diskette, one cell per sector, from its image and turns that map into text
 * at most 80 columns wide. mapDiskette takes the tables and the root directory from the image and
 * walks every chain reachable from the root to find each cluster's owner. It then grades the
 * erased files and gives each data cluster a single kind, following a fixed order of precedence.
 * The boot, table and root sectors get fixed kinds. Live files are numbered in walk order, and
 * that number picks both the cell's character and its line in the key.
 */
#include "dirmend/disk_map.h"

#include <cstdio>

#include "dirmend/disk_report.h"
#include "dirmend/erased_files.h"
#include "dirmend/ownership.h"
#include "dirmend/undelete.h"
#include "pc/cp437.h"

namespace dirmend {

namespace {

constexpr int firstReserved = 0xFF0;  // FF0h to FF6h: no chain holds them

constexpr int sectorsPerRow = 16;  // two tracks of 8 sectors
// With 320 sectors this gives 20 rows.
constexpr int rows = Diskettes::sectorCount / sectorsPerRow;
constexpr int keyColumns = 3;
constexpr int keyWidth = 19;
// There are 3 × 20 = 60 key lines. Up to 60 files are all named. With 61 files, 59 are named and
// the last slot reads "* 2 more files".
constexpr std::size_t keySlots = keyColumns * rows;
constexpr std::string_view keyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Flags 001h, the values between the last data cluster and FF0h, and FF0h up to the bad mark. It
// does not flag zero (free), the data clusters, the bad mark or the values above it.
bool outsideChainRules(int value) {
    return value == 1 || (value > lastDataCluster && value < firstReserved) ||
           (value >= firstReserved && value < badCluster);
}

// The root and other folders share '#'. mapText never uses the 'A' returned here, because file
// cells show their key character instead.
constexpr char glyph(CellKind kind) {
    switch (kind) {
    case CellKind::boot: return '@';
    case CellKind::table: return '$';
    case CellKind::rootFolder: return '#';
    case CellKind::free: return '.';
    case CellKind::folder: return '#';
    case CellKind::file: return 'A';
    case CellKind::erasedGood: return '+';
    case CellKind::erasedPartial: return '~';
    case CellKind::crossLinked: return 'X';
    case CellKind::lost: return '?';
    case CellKind::bad: return '!';
    case CellKind::outsideRules: return '=';
    }
    return ' ';
}

// `text` cut or padded to `width` characters (UTF-8).
std::string fitted(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) count as columns. The loop
        // stops at the first such lead byte past `width`, so a character is never cut
        // mid-sequence. For example, "ΣX" at width 1 gives "Σ".
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && shown == width) break;
        shown += starts;
        out += text[i];
    }
    return out + std::string(width - shown, ' ');
}

std::string count(const DisketteMap& map, CellKind kind) {
    return std::to_string(map.counts[static_cast<std::size_t>(kind)]);
}

}  // namespace

// Negative keys and keys from 62 upward all give '*'.
char keyCharacter(int key) {
    return key >= 0 && static_cast<std::size_t>(key) < keyCharacters.size() ? keyCharacters[static_cast<std::size_t>(key)]
                                                                            : '*';
}

DisketteMap mapDiskette(const DisketteImage& image) {
    DisketteMap map;
    const WorkBuffer work = workBufferOf(image);
    const Ownership owners = walkOwnership(work, image);
    // Runs the whole directory report again only to learn whether it flags anything.
    map.found = directoryReport(image).found;

    // Folders and volume labels keep -1. Every other entry gets the next free index into
    // map.files.
    std::vector<int> keyOf(owners.entries.size(), -1);
    for (std::size_t i = 0; i < owners.entries.size(); ++i) {
        const OwnedEntry& o = owners.entries[i];
        const auto e = std::span<const std::uint8_t, entryBytes>(o.bytes);
        if (o.isFolder || (e[field::attribute] & attribute::volumeLabel)) continue;
        keyOf[i] = static_cast<int>(map.files.size());
        // Root entries have an empty path, so their name is taken from the entry bytes.
        map.files.push_back(o.path.empty() ? shownName(e) : platform::cp437StringToUtf8(o.path));
    }

    // The free clusters the erased files can bring back, GOOD before PARTIAL.
    const ClusterUse taken = clustersInUse(work, owners);
    // Clusters held by a live chain are never claimed. A cluster already marked GOOD stays GOOD,
    // so a cluster wanted by both a GOOD and a PARTIAL file shows GOOD whatever order the files
    // come in. A file's clusters are claimed only up to the first one past the last data cluster.
    std::array<CellKind, lastDataCluster + 1> claimed{};
    claimed.fill(CellKind::free);
    for (int i = 0; i < entryCount; ++i) {
        const std::optional<ErasedFile> f = judgeErased(work, taken, i);
        if (!f || f->grade == Grade::lost) continue;
        const CellKind kind = f->grade == Grade::good ? CellKind::erasedGood : CellKind::erasedPartial;
        for (long k = 0; k < f->clusters && f->cluster(k) <= lastDataCluster; ++k) {
            CellKind& c = claimed[static_cast<std::size_t>(f->cluster(k))];
            if (!taken[static_cast<std::size_t>(f->cluster(k))] && c != CellKind::erasedGood) c = kind;
        }
    }
    // Only data clusters are marked, which keeps the index inside the array.
    std::array<bool, lastDataCluster + 1> shared{};
    for (const SharedCluster& s : owners.shared) {
        if (isDataCluster(s.cluster)) shared[static_cast<std::size_t>(s.cluster)] = true;
    }

    map.sectors[bootSector] = {CellKind::boot};
    for (int s = firstWorkSector; s < firstDirectorySector; ++s) map.sectors[static_cast<std::size_t>(s)] = {CellKind::table};
    for (int s = firstDirectorySector; s < sectorOfCluster(firstDataCluster); ++s)
        map.sectors[static_cast<std::size_t>(s)] = {CellKind::rootFolder};
    // Each data cluster takes the first kind that applies, in this order: cross-linked, a file's
    // cluster, a folder's cluster (an owner with no key), bad, outside the chain rules, lost (any
    // other non-free value), and finally free or an erased claim.
    for (int c = firstDataCluster; c <= lastDataCluster; ++c) {
        const int owner = owners.ownerOf(c);
        const int value = nextCluster(work, c);
        MapCell cell;
        if (shared[static_cast<std::size_t>(c)]) cell.kind = CellKind::crossLinked;
        else if (owner >= 0 && keyOf[static_cast<std::size_t>(owner)] >= 0) cell = {CellKind::file, keyOf[static_cast<std::size_t>(owner)]};
        else if (owner >= 0) cell.kind = CellKind::folder;
        else if (value == badCluster) cell.kind = CellKind::bad;
        else if (outsideChainRules(value)) cell.kind = CellKind::outsideRules;
        else if (value != freeCluster) cell.kind = CellKind::lost;
        else cell.kind = claimed[static_cast<std::size_t>(c)];
        map.sectors[static_cast<std::size_t>(sectorOfCluster(c))] = cell;
        // Only data clusters are counted. The boot, table and root sectors are not included in the
        // counts.
        ++map.counts[static_cast<std::size_t>(cell.kind)];
    }
    return map;
}

std::string mapText(const DisketteMap& map, const std::string& title) {
    std::string text = fitted(title, 80);
    // The title is cut at 80 columns, then its trailing blanks are dropped.
    text.erase(text.find_last_not_of(' ') + 1);
    text += '\n';
    std::vector<std::string> key;
    for (std::size_t f = 0; f < map.files.size(); ++f) {
        if (key.size() + 1 == keySlots && map.files.size() > keySlots) {
            key.push_back("* " + std::to_string(map.files.size() - f) + " more files");
            break;
        }
        key.push_back(std::string(1, keyCharacter(static_cast<int>(f))) + ' ' + map.files[f]);
    }
    for (int r = 0; r < rows; ++r) {
        char number[8];
        // Each row is labelled with its first sector number, right-aligned in three digits; for
        // example, row 3 gives " 48 ".
        std::snprintf(number, sizeof number, "%3d ", r * sectorsPerRow);
        std::string line = number;
        for (int i = 0; i < sectorsPerRow; ++i) {
            // A blank separates the row's two tracks of 8 sectors.
            if (i == sectorsPerRow / 2) line += ' ';
            const MapCell& cell = map.sectors[static_cast<std::size_t>(r * sectorsPerRow + i)];
            line += cell.kind == CellKind::file ? keyCharacter(cell.key) : glyph(cell.kind);
        }
        line += "  ";
        for (int k = 0; k < keyColumns; ++k) {
            // The key is filled column by column: row 0 shows slots 0, 20 and 40. The widths add
            // up to 4 + 17 + 2 + 3 × 19 = 80.
            const std::size_t slot = static_cast<std::size_t>(k * rows + r);
            if (slot < key.size()) line += fitted(key[slot], keyWidth - 1) + ' ';
        }
        // Trailing blanks are dropped, so rows without key lines end after their cells.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    text += ". free  # folder, root too  @ boot  $ tables  A-Z a-z 0-9 * a file of the key\n";
    text += "+ GOOD ~ PARTIAL erased  X cross-linked  ? lost  ! bad  = out of chain rules\n";
    text += "clusters: " + count(map, CellKind::free) + " free, " + count(map, CellKind::file) + " in " +
            std::to_string(map.files.size()) + " files, " + count(map, CellKind::folder) + " in folders; erased: " +
            count(map, CellKind::erasedGood) + " GOOD, " + count(map, CellKind::erasedPartial) + " PARTIAL\n";
    text += "damage: " + count(map, CellKind::crossLinked) + " cross-linked, " + count(map, CellKind::lost) +
            " lost, " + count(map, CellKind::bad) + " bad, " + count(map, CellKind::outsideRules) +
            " outside the chain rules\n";
    return text;
}

}  // namespace dirmend
