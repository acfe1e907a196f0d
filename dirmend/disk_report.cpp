#include "dirmend/disk_report.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "dirmend/allocation_table.h"
#include "dirmend/messages.h"
#include "dirmend/recover.h"
#include "dirmend/sector_listing.h"
#include "dirmend/write_guard.h"
#include "pc/cp437.h"

namespace dirmend {

namespace {

constexpr std::string_view attributeLetters = "RHSVDA";
constexpr int fieldsPerLine = 20;

std::string glyphs(std::span<const std::uint8_t> bytes) {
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
    if (isNeverUsed(e)) return "never-used";
    if (isErased(e)) return "erased";
    if (e[0] == 0x00) return "empty";
    return "active";
}

std::uint32_t sizeOf(std::span<const std::uint8_t, entryBytes> e) {
    return e[28] | (e[29] << 8) | (e[30] << 16) | (static_cast<std::uint32_t>(e[31]) << 24);
}

std::string slotName(const WorkBuffer& work, int i) {
    const auto e = entry(work, i);
    return "slot " + std::to_string(i + 1) + " (" + glyphs(e.first(field::nameAndExtension)) + ")";
}

std::string hex3(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%03Xh", value);
    return text;
}

// The careful check of everything the tables and the directory say.
class Check {
public:
    Check(const BootSector& boot, const WorkBuffer& work) : work_(work) {
        if (auto problem = layoutProblem(boot, work)) add("layout not 160K single-sided: " + *problem);
        compareCopies();
        owner_.fill(-1);
        for (int i = 0; i < entryCount; ++i) walk(i);
    }
    const std::vector<std::string>& findings() const { return findings_; }

private:
    void add(std::string finding) { findings_.push_back(std::move(finding)); }

    void compareCopies() {
        int differ = 0, first = -1;
        for (int n = 0; n <= lastTableEntry; ++n) {
            if (tableEntry(tableCopy(work_, 1), n) == tableEntry(tableCopy(work_, 2), n)) continue;
            if (differ++ == 0) first = n;
        }
        if (differ > 0)
            add("allocation table copies 1 and 2 differ at " + std::to_string(differ) + " entries (first: cluster " +
                std::to_string(first) + ")");
    }

    void walk(int i) {
        const auto e = entry(work_, i);
        if (stateOf(e) != "active" || (e[field::attribute] & attribute::volumeLabel)) return;
        const bool directory = (e[field::attribute] & attribute::subdirectory) != 0;
        const std::uint32_t size = sizeOf(e);
        int c = firstCluster(e);
        if (c == freeCluster) {
            if (size != 0 && !directory) add(slotName(work_, i) + ": size " + std::to_string(size) + " bytes but no first cluster");
            return;
        }
        std::array<bool, lastDataCluster + 1> seen{};
        long length = 0;
        bool whole = false;
        std::vector<int> sharedWith;
        for (;;) {
            if (!isDataCluster(c)) {
                add(slotName(work_, i) + ": chain leads to " + hex3(c) + ", outside clusters 2 to 314");
                break;
            }
            if (seen[static_cast<std::size_t>(c)]) {
                add(slotName(work_, i) + ": chain loops back to cluster " + std::to_string(c));
                break;
            }
            seen[static_cast<std::size_t>(c)] = true;
            ++length;
            int& owner = owner_[static_cast<std::size_t>(c)];
            if (owner >= 0 && owner != i) {
                bool told = false;
                for (int o : sharedWith) told = told || o == owner;
                if (!told) {
                    sharedWith.push_back(owner);
                    add("slot " + std::to_string(owner + 1) + " and " + slotName(work_, i) + " share cluster " +
                        std::to_string(c));
                }
            } else {
                owner = i;
            }
            const int next = nextCluster(work_, c);
            if (next == freeCluster) {
                add(slotName(work_, i) + ": cluster " + std::to_string(c) + " of its chain is marked free");
                break;
            }
            if (isEndMark(next)) {
                whole = true;
                break;
            }
            c = next;
        }
        if (whole && !directory) {
            const long needed = (static_cast<long>(size) + Diskettes::sectorBytes - 1) / Diskettes::sectorBytes;
            if (needed != length)
                add(slotName(work_, i) + ": size " + std::to_string(size) + " bytes needs " + std::to_string(needed) +
                    " clusters, its chain has " + std::to_string(length));
        }
    }

    const WorkBuffer& work_;
    std::array<int, lastDataCluster + 1> owner_{};
    std::vector<std::string> findings_;
};

}  // namespace

DiskReport directoryReport(const BootSector& boot, const WorkBuffer& work) {
    DiskReport report;
    const bool layoutFine = showsSingleSidedLayout(boot, work);
    for (int i = 0; i < entryCount; ++i) {
        const auto e = entry(work, i);
        std::string line = std::to_string(i + 1) + '\t';
        const std::string_view state = stateOf(e);
        if (state == "never-used") {
            line += "\t\tnever-used\t\t\t\t\t-";
        } else {
            std::string recover = "-";
            if (state == "erased") {
                const std::optional<Message> refusal = recoverRefusal(work, i);
                recover = refusal ? headline(*refusal) : layoutFine ? "yes" : headline(Message::notSingleSided);
            }
            line += glyphs(e.first(8)) + '\t' + glyphs(e.subspan(8, 3)) + '\t' + std::string(state) + '\t' +
                    attributes(e[field::attribute]) + '\t' + std::to_string(firstCluster(e)) + '\t' +
                    std::to_string(sizeOf(e)) + '\t' + std::to_string(followChain(work, firstCluster(e)).count) +
                    '\t' + recover;
        }
        report.text += line + '\n';
    }
    report.text += '\n';
    const Check check(boot, work);
    for (const std::string& finding : check.findings()) report.text += "check: " + finding + '\n';
    report.found = !check.findings().empty();
    if (!report.found) report.text += "check: nothing found\n";
    return report;
}

DiskReport sectorReport(const WorkBuffer& work, int index) {
    DiskReport report;
    const SectorChain chain = followChain(work, firstCluster(entry(work, index)));
    for (int i = 0; i < chain.count; ++i) {
        char field[8];
        std::snprintf(field, sizeof field, " %3d", chain.sectors[static_cast<std::size_t>(i)]);
        report.text += field;
        if ((i + 1) % fieldsPerLine == 0 || i + 1 == chain.count) report.text += '\n';
    }
    if (chain.damaged) {
        std::string_view damaged = text(Message::chainDamaged);
        while (!damaged.empty() && (damaged.front() == '\r' || damaged.front() == '\n' || damaged.front() == ' '))
            damaged.remove_prefix(1);
        report.text += std::string(damaged) + '\n';
        report.found = true;
    }
    return report;
}

}  // namespace dirmend
