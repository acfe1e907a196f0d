#include "dirmend/change.h"

#include <algorithm>

#include "dirmend/file_number_prompt.h"
#include "dirmend/write_guard.h"

namespace dirmend {

namespace {

constexpr int checkedSectorCount = 1 + workSectorCount;  // sectors 0 to 6

}  // namespace

void makeChange(Dirmend& d, const ChangeRule& rule) {
    print(d.pc, rule.heading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    if (const std::optional<Message> refusal = rule.judge(d, *index)) return printAndWait(d.pc, *refusal);
    const std::string what = changeName(rule.name, d.work, *index);
    rule.apply(d.work, *index);
    writeChange(d, rule.firstSector, rule.sectorCount, what);
}

// The backup is written and synced before the image is read again: the
// slow part lies before the last look at the image, so that another
// program's write (one that takes no lock) has the least time to fall
// between that look and DIRMEND's own write.
bool writeChange(Dirmend& d, int first, int count, const std::string& what) {
    const int drive = d.drives.defaultDrive();
    Diskettes::Change change = d.drives.change(drive);
    if (!change) {
        // Held by another program past the wait: the in-use message; gone or
        // unreadable: the read error; there but not to be written: the write
        // error.
        WorkBuffer probe{};
        printAndWait(d.pc, change.busy() ? Message::diskInUse
                           : d.drives.readSectors(drive, firstWorkSector, workSectorCount, probe) ? Message::writeError
                                                                                                  : Message::readError);
        return false;
    }
    const std::size_t offset = static_cast<std::size_t>(first - firstWorkSector) * Diskettes::sectorBytes;
    const std::span<const std::uint8_t> from(d.work.data() + offset, d.work.size() - offset);
    if (!change.keepInBackup(first, count, from, platform::UndoNote{firstWorkSector, workSectorCount, what},
                             d.asRead)) {
        printAndWait(d.pc, Message::writeError);
        return false;
    }
    std::array<std::uint8_t, checkedSectorCount * Diskettes::sectorBytes> sectors{};
    if (!change.readSectors(bootSector, checkedSectorCount, sectors)) {
        change.forgetKept();
        printAndWait(d.pc, Message::readError);
        return false;
    }
    BootSector boot{};
    WorkBuffer now{};
    std::copy_n(sectors.begin(), boot.size(), boot.begin());
    std::copy_n(sectors.begin() + boot.size(), now.size(), now.begin());
    if (const WriteCheck check = judgeBeforeWrite(d, boot, now); check != WriteCheck::ok) {
        change.forgetKept();
        printAndWait(d.pc, refusalMessage(check));
        return false;
    }
    if (!change.writeKept()) {
        printAndWait(d.pc, Message::writeError);
        return false;
    }
    return true;
}

std::string changeName(const char* selection, const WorkBuffer& work, int index) {
    const auto e = entry(work, index);
    return std::string(selection) + " file " + std::to_string(index + 1) + ": " +
           std::string(e.begin(), e.begin() + field::nameAndExtension);
}

}  // namespace dirmend
