#include "dirmend/directory_listing.h"

#include <algorithm>
#include <string_view>

#include "dirmend/console.h"
#include "dirmend/messages.h"
#include "dirmend/sector_transfer.h"

namespace dirmend {

namespace {

// The file numbers 1 to 64, each right-aligned in two characters.
constexpr std::string_view numberStrip =
    " 1 2 3 4 5 6 7 8 910111213141516171819202122232425262728293031323334353637383940"
    "414243444546474849505152535455565758596061626364";
static_assert(numberStrip.size() == 2 * entryCount);

constexpr int nameColumn = 4;

}  // namespace

ListingText buildListing(const WorkBuffer& work) {
    ListingText listing;
    listing.fill(' ');
    for (int i = 0; i < entryCount; ++i) {
        const std::size_t record = static_cast<std::size_t>(i * recordChars);
        listing[record] = static_cast<std::uint8_t>(numberStrip[static_cast<std::size_t>(2 * i)]);
        listing[record + 1] = static_cast<std::uint8_t>(numberStrip[static_cast<std::size_t>(2 * i + 1)]);
        const auto e = entry(work, i);
        if (!isNeverUsed(e)) {
            std::copy_n(e.begin(), field::nameAndExtension, listing.begin() + static_cast<long>(record) + nameColumn);
        }
    }
    std::replace(listing.begin(), listing.end(), std::uint8_t{'$'}, std::uint8_t{' '});
    return listing;
}

bool directoryListing(Dirmend& d) {
    clearScreen(d.pc);
    print(d.pc, Message::filenamesTitle);
    if (!readWorkBuffer(d)) return false;
    // One run of 1,280 cells: the 80-column screen breaks it into 16 rows of
    // four records. Each byte takes its own cell, so control codes in a name
    // show as glyphs and cannot break the rows.
    putBytes(d.pc, buildListing(d.work));
    print(d.pc, Message::continuePrompt);
    waitForKey(d.pc);
    return true;
}

}  // namespace dirmend
