/*
 * Decides whether a diskette may be written. layoutProblem reads the boot sector's parameter block
 * only when its sector-size field says 512, refuses the other standard sector sizes, and requires
 * both allocation table copies to begin FE FF FF. judgeBeforeWrite runs that check on sectors
 * freshly read again, then requires them to equal what the listing read. refusalMessage turns a
 * failed check into the message that ends the selection.
 */
#include "dirmend/write_guard.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dirmend {

namespace {

constexpr std::uint8_t singleSided160k[] = {0xFE, 0xFF, 0xFF};

bool copyShowsLayout(std::span<const std::uint8_t, tableBytes> copy) {
    // Only the first three bytes of the copy are compared: the media byte and the two filler
    // bytes.
    return std::equal(std::begin(singleSided160k), std::end(singleSided160k), copy.begin());
}

// One field of the DOS 2 parameter block and its value on the 160K
// single-sided diskette.
struct ParameterField {
    int offset;
    int bytes;  // 1 or 2, low byte first
    unsigned expected;
    std::string_view what;
    bool hex = false;
};

constexpr int bytesPerSectorOffset = 11;
constexpr std::array<ParameterField, 8> singleSidedParameters{{
    {11, 2, 512, "bytes per sector"},
    {13, 1, 1, "sectors per cluster"},
    {14, 2, 1, "reserved sectors"},
    {16, 1, 2, "allocation tables"},
    {17, 2, 64, "directory entries"},
    {19, 2, 320, "sectors"},
    {21, 1, 0xFE, "media byte", true},
    {22, 2, 1, "sectors per table"},
}};

std::string shown(unsigned value, bool hex) {
    if (!hex) return std::to_string(value);
    constexpr char digits[] = "0123456789ABCDEF";
    // Two upper-case hex digits of the low byte: 0xFE gives "FE".
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

unsigned fieldValue(const BootSector& boot, int offset, int bytes) {
    const auto at = static_cast<std::size_t>(offset);
    // A two-byte field is read low byte first: bytes 40 01 at offset 19 give 320.
    return bytes == 1 ? boot[at] : boot[at] | (boot[at + 1] << 8);
}

}  // namespace

std::optional<std::string> layoutProblem(const BootSector& boot, const WorkBuffer& sectors) {
    const unsigned sectorSize = fieldValue(boot, bytesPerSectorOffset, 2);
    // Any other value at offset 11 is taken as DOS 1 boot code with no parameter block, and only
    // the table copies below are checked.
    const bool hasParameterBlock = sectorSize == Diskettes::sectorBytes;
    // Another sector size that a parameter block may give: no DOS 1 boot
    // sector holds one of these there by chance.
    for (unsigned other : {128u, 256u, 1024u, 2048u, 4096u})
        if (sectorSize == other)
            return "boot sector: " + shown(sectorSize, false) + " bytes per sector, not " + shown(512, false);
    if (hasParameterBlock) {
        for (const ParameterField& f : singleSidedParameters) {
            const unsigned value = fieldValue(boot, f.offset, f.bytes);
            if (value == f.expected) continue;
            // The hex field puts its name first ("media byte F8, not FE"); a count puts the number
            // first ("2 sectors per cluster, not 1").
            if (f.hex) return "boot sector: " + std::string(f.what) + " " + shown(value, true) + ", not " + shown(f.expected, true);
            return "boot sector: " + shown(value, false) + " " + std::string(f.what) + ", not " + shown(f.expected, false);
        }
    }
    for (int copy : {1, 2}) {
        if (!copyShowsLayout(tableCopy(sectors, copy)))
            return "allocation table copy " + std::to_string(copy) + " does not begin FE FF FF";
    }
    return std::nullopt;
}

WriteCheck judgeBeforeWrite(const Dirmend& d, const BootSector& boot, const WorkBuffer& now) {
    // The layout is judged before the comparison, so a different diskette with another layout
    // reports notSingleSided rather than changed.
    if (!showsSingleSidedLayout(boot, now)) return WriteCheck::notSingleSided;
    if (now != d.asRead) return WriteCheck::changed;
    return WriteCheck::ok;
}

Message refusalMessage(WriteCheck check) {
    switch (check) {
    case WriteCheck::unreadable: return Message::readError;
    case WriteCheck::notSingleSided: return Message::notSingleSided;
    case WriteCheck::changed: return Message::diskChanged;
    case WriteCheck::ok: break;
    }
    // WriteCheck::ok falls through the switch to Message::writeError.
    return Message::writeError;
}

}  // namespace dirmend
