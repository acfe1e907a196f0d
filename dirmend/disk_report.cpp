/*
 * Produces two text reports. directoryReport writes one tab-separated line for each of the 64 root
 * slots: name, extension, state, attributes, first cluster, size, chain length, whether the entry
 * can be recovered, and its erased grade. It then runs Check over the walk of every chain
 * reachable from the root and adds one "check:" line per finding. sectorReport lists one file's
 * sector numbers, twenty to a line. In both reports, `found` tells the caller whether anything was
 * flagged.
 */
#include "dirmend/disk_report.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "dirmend/allocation_table.h"
#include "dirmend/erased_files.h"
#include "dirmend/messages.h"
#include "dirmend/ownership.h"
#include "dirmend/recover.h"
#include "dirmend/sector_listing.h"
#include "dirmend/write_guard.h"
#include "pc/cp437.h"

namespace dirmend {

namespace {

// Each letter is indexed by its attribute bit, from bit 0 (R) to bit 5 (A). For example, 0x21
// gives "R----A".
constexpr std::string_view attributeLetters = "RHSVDA";
constexpr int fieldsPerLine = 20;

std::string glyphs(std::span<const std::uint8_t> bytes) {
    // The bytes are treated as code page 437 and converted to UTF-8, so bytes that are not ASCII
    // still show as characters.
    return platform::cp437StringToUtf8(std::string(bytes.begin(), bytes.end()));
}

std::string attributes(std::uint8_t a) {
    std::string text;
    for (std::size_t bit = 0; bit < attributeLetters.size(); ++bit)
        text += (a & (1u << bit)) ? attributeLetters[bit] : '-';
    return text;
}

// The first line of a message, without its line ends and "NO ACTION TAKEN.".
std::string headline(Message m) {
    std::string_view t = text(m);
    while (!t.empty() && (t.front() == '\r' || t.front() == '\n' || t.front() == ' ')) t.remove_prefix(1);
    t = t.substr(0, t.find(". NO ACTION TAKEN."));
    return std::string(t.substr(0, t.find('\0')));
}

std::string_view stateOf(std::span<const std::uint8_t, entryBytes> e) {
    // The tests run in this order and the first match wins, so a slot that meets more than one
    // test reports only the first.
    if (isNeverUsed(e)) return "never-used";
    if (isErased(e)) return "erased";
    if (e[0] == 0x00) return "empty";
    if (isLongNamePiece(e)) return "long-name";
    return "active";
}

std::string slotName(const WorkBuffer& work, int i) {
    const auto e = entry(work, i);
    return "slot " + std::to_string(i + 1) + " (" + glyphs(e.first(field::nameAndExtension)) + ")";
}

std::string hex3(int value) {
    char text[8];
    // Always three upper-case hex digits; for example, 4080 gives "FF0h".
    std::snprintf(text, sizeof text, "%03Xh", value);
    return text;
}

bool isVolumeLabel(std::span<const std::uint8_t, entryBytes> e) {
    return (e[field::attribute] & attribute::volumeLabel) != 0;
}

// The careful check of everything the tables and the directories say, on
// the ownership walk of every chain reachable from the root.
class Check {
public:
    // Every check runs here, in a fixed order, and the findings list keeps that order. The
    // references to `work` and `owners` are kept, so both must outlive the object.
    Check(const BootSector& boot, const WorkBuffer& work, const Ownership& owners) : work_(work), owners_(owners) {
        if (auto problem = layoutProblem(boot, work)) add("layout not 160K single-sided: " + *problem);
        compareCopies();
        for (int i = 0; i < static_cast<int>(owners.entries.size()); ++i) entryFindings(i);
        sameNames();
        labelAgainstBootSector(boot);
        lostClusters();
        if (owners.foldersTooDeep > 0)
            add(std::to_string(owners.foldersTooDeep) + " folders lie deeper than " + std::to_string(maxFolderDepth) +
                " levels and were not checked");
    }
    const std::vector<std::string>& findings() const { return findings_; }

private:
    void add(std::string finding) { findings_.push_back(std::move(finding)); }

    const OwnedEntry& at(int i) const { return owners_.entries[static_cast<std::size_t>(i)]; }

    // "slot 4 (PART2   DAT)" for a root entry, "SUB\INNER.TXT" inside a folder.
    std::string label(int i) const {
        const OwnedEntry& o = at(i);
        if (!o.path.empty()) return platform::cp437StringToUtf8(o.path);
        return slotName(work_, o.slot);
    }
    std::string shortLabel(int i) const {
        const OwnedEntry& o = at(i);
        return o.path.empty() ? "slot " + std::to_string(o.slot + 1) : platform::cp437StringToUtf8(o.path);
    }

    void compareCopies() {
        int differ = 0, first = -1;
        for (int n = 0; n <= lastTableEntry; ++n) {
            // The two table copies are compared entry by entry over every table entry, not only
            // the data clusters. One line reports how many entries differ and where the first
            // difference is.
            if (tableEntry(tableCopy(work_, 1), n) == tableEntry(tableCopy(work_, 2), n)) continue;
            if (differ++ == 0) first = n;
        }
        if (differ > 0)
            add("allocation table copies 1 and 2 differ at " + std::to_string(differ) + " entries (first: cluster " +
                std::to_string(first) + ")");
    }

    // What entry i itself holds wrong, then its chain, as the walk found it.
    void entryFindings(int i) {
        const OwnedEntry& o = at(i);
        const auto e = std::span<const std::uint8_t, entryBytes>(o.bytes);
        const std::uint32_t size = fileSize(e);
        // Volume labels return early, so the name, folder, sharing and chain checks never apply to
        // them.
        if (isVolumeLabel(e)) {
            if (o.depth > 0) add(label(i) + ": a volume label inside a folder");
            if (labelIsInvalid(e)) add(label(i) + ": a volume label that DOS does not allow");
            if (firstCluster(e) != 0) add(label(i) + ": a volume label with first cluster " + std::to_string(firstCluster(e)));
            if (size != 0) add(label(i) + ": a volume label with a size (" + std::to_string(size) + " bytes)");
            return;
        }
        if (isDotEntry(e)) {
            add(label(i) + ": a \"" + std::string(e[1] == '.' ? ".." : ".") + "\" entry in the root folder");
        } else if (nameIsInvalid(e)) {
            add(label(i) + ": a name that DOS does not allow");
        }
        if (o.isFolder) {
            if (size != 0) add(label(i) + ": a folder with a size (" + std::to_string(size) + " bytes)");
            if (firstCluster(e) == freeCluster) add(label(i) + ": a folder without a first cluster");
        } else if (firstCluster(e) == freeCluster && size != 0) {
            add(label(i) + ": size " + std::to_string(size) + " bytes but no first cluster");
        }
        // Each shared cluster is reported once, at the later of its two entries.
        for (const SharedCluster& s : owners_.shared)
            if (s.later == i)
                add(shortLabel(s.owner) + " and " + label(i) + " share cluster " + std::to_string(s.cluster));
        switch (o.end) {
        case ChainEnd::outside:
            add(label(i) + ": chain leads to " + hex3(o.endValue) + ", outside clusters 2 to 314");
            break;
        case ChainEnd::loops:
            add(label(i) + ": chain loops back to cluster " + std::to_string(o.endValue));
            break;
        case ChainEnd::free:
            add(label(i) + ": cluster " + std::to_string(o.endValue) + " of its chain is marked free");
            break;
        case ChainEnd::whole:
            if (!o.isFolder) {
                // Rounds up to whole clusters, one sector each. With 512-byte sectors, 1,025 bytes
                // need 3 clusters. Folders are skipped because their size is not compared with
                // their chain.
                const long needed = (static_cast<long>(size) + Diskettes::sectorBytes - 1) / Diskettes::sectorBytes;
                if (needed != o.length)
                    add(label(i) + ": size " + std::to_string(size) + " bytes needs " + std::to_string(needed) +
                        " clusters, its chain has " + std::to_string(o.length));
            }
            break;
        case ChainEnd::none:
            break;
        }
    }

    // Two live entries of one folder under one name.
    void sameNames() {
        // Each entry is compared with all earlier entries: byte for byte over the 11 name bytes,
        // and only within the same folder (same first cluster and depth). The break reports a
        // duplicate only against the first earlier match, so a third copy of a name is listed
        // against the first.
        for (int i = 0; i < static_cast<int>(owners_.entries.size()); ++i) {
            const OwnedEntry& o = at(i);
            if (isVolumeLabel(o.bytes)) continue;
            for (int j = 0; j < i; ++j) {
                const OwnedEntry& earlier = at(j);
                if (earlier.folderFirstCluster != o.folderFirstCluster || earlier.depth != o.depth ||
                    isVolumeLabel(earlier.bytes) ||
                    !std::equal(o.bytes.begin(), o.bytes.begin() + field::nameAndExtension, earlier.bytes.begin()))
                    continue;
                add(label(i) + ": the same name as " + shortLabel(j) + " in one folder");
                break;
            }
        }
    }

    // A boot sector of DOS 4 and later (signature 29h at offset 38) holds the
    // volume label again at offset 43: the root's label must be the same, or
    // the boot sector's "NO NAME" when the root has none.
    void labelAgainstBootSector(const BootSector& boot) {
        constexpr std::size_t signatureAt = 38, labelAt = 43;
        // Boot sectors without the signature carry no label to compare, so the check is skipped.
        if (boot[signatureAt] != 0x29) return;
        std::string inRoot = "NO NAME    ";
        for (const OwnedEntry& o : owners_.entries)
            if (o.depth == 0 && isVolumeLabel(o.bytes)) {
                // Only the first label in the root is compared; the comparison is exact, byte for
                // byte.
                inRoot.assign(o.bytes.begin(), o.bytes.begin() + field::nameAndExtension);
                break;
            }
        const std::string inBoot(boot.begin() + labelAt, boot.begin() + labelAt + field::nameAndExtension);
        if (inRoot != inBoot)
            add("the volume label (" + platform::cp437StringToUtf8(inRoot) + ") differs from the boot sector's (" +
                platform::cp437StringToUtf8(inBoot) + ")");
    }

    // Clusters that the table marks as in use (not free, not bad) but that
    // no chain reachable from the root holds.
    void lostClusters() {
        int lost = 0, first = -1;
        for (int c = firstDataCluster; c <= lastDataCluster; ++c) {
            const int value = nextCluster(work_, c);
            // Any value other than free or bad counts, including values outside the chain rules,
            // provided no walked chain owns the cluster.
            if (value == freeCluster || value == badCluster || owners_.ownerOf(c) >= 0) continue;
            if (lost++ == 0) first = c;
        }
        if (lost > 0)
            add(std::to_string(lost) + (lost == 1 ? " cluster is" : " clusters are") +
                " marked in use but no file or folder reaches " + (lost == 1 ? "it" : "them") +
                " (lost chains; first: cluster " +
                std::to_string(first) + ")");
    }

    const WorkBuffer& work_;
    const Ownership& owners_;
    std::vector<std::string> findings_;
};

}  // namespace

DiskReport directoryReport(const DisketteImage& image) {
    DiskReport report;
    const BootSector boot = bootSectorOf(image);
    const WorkBuffer work = workBufferOf(image);
    // The boot sector, tables and walk are read from the image once. The slot lines and Check
    // share them.
    const Ownership owners = walkOwnership(work, image);
    const bool layoutFine = showsSingleSidedLayout(boot, work);
    const ClusterUse taken = clustersInUse(work, owners);
    for (int i = 0; i < entryCount; ++i) {
        const auto e = entry(work, i);
        std::string line = std::to_string(i + 1) + '\t';
        const std::string_view state = stateOf(e);
        // These states have no name to show, so their name columns stay blank and their recovery
        // and grade columns read "-".
        if (state == "never-used" || state == "long-name") {
            // No name of a file: a long name's piece holds 16-bit characters.
            line += "\t\t" + std::string(state) + "\t\t\t\t\t-\t-";
        } else {
            std::string recover = "-";
            std::string_view grade = "-";
            // A grade is shown wherever judgeErased gives one, but the recover column is filled
            // only for erased slots.
            if (const std::optional<ErasedFile> erased = judgeErased(work, taken, i)) grade = gradeName(erased->grade);
            if (state == "erased") {
                const std::optional<Message> refusal = recoverRefusal(work, owners, i);
                // A refusal is shown ahead of a layout problem. "yes" appears only when there is
                // no refusal and the layout is single-sided.
                recover = refusal ? headline(*refusal) : layoutFine ? "yes" : headline(Message::notSingleSided);
            }
            line += glyphs(e.first(8)) + '\t' + glyphs(e.subspan(8, 3)) + '\t' + std::string(state) + '\t' +
                    attributes(e[field::attribute]) + '\t' + std::to_string(firstCluster(e)) + '\t' +
                    std::to_string(fileSize(e)) + '\t' + std::to_string(followChain(work, firstCluster(e)).count) +
                    '\t' + recover + '\t' + std::string(grade);
        }
        report.text += line + '\n';
    }
    report.text += '\n';
    const Check check(boot, work, owners);
    for (const std::string& finding : check.findings()) report.text += "check: " + finding + '\n';
    // `found` is true exactly when Check flagged something. Otherwise a single "nothing found"
    // line is added.
    report.found = !check.findings().empty();
    if (!report.found) report.text += "check: nothing found\n";
    return report;
}

DiskReport sectorReport(const WorkBuffer& work, int index) {
    DiskReport report;
    // `index` is a root slot from 0 to 63, and the chain is followed from that entry's first
    // cluster.
    const SectorChain chain = followChain(work, firstCluster(entry(work, index)));
    for (int i = 0; i < chain.count; ++i) {
        char field[8];
        std::snprintf(field, sizeof field, " %3d", chain.sectors[static_cast<std::size_t>(i)]);
        report.text += field;
        // A line break follows every twentieth number and the last one, so an empty chain adds no
        // text at all.
        if ((i + 1) % fieldsPerLine == 0 || i + 1 == chain.count) report.text += '\n';
    }
    if (chain.damaged) {
        std::string_view damaged = text(Message::chainDamaged);
        // Leading CR, LF and blanks are removed so the damage message starts right after the
        // sector numbers.
        while (!damaged.empty() && (damaged.front() == '\r' || damaged.front() == '\n' || damaged.front() == ' '))
            damaged.remove_prefix(1);
        report.text += std::string(damaged) + '\n';
        report.found = true;
    }
    return report;
}

}  // namespace dirmend
