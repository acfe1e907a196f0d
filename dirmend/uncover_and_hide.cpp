#include "dirmend/uncover_and_hide.h"

#include "dirmend/console.h"
#include "dirmend/file_number_prompt.h"
#include "dirmend/messages.h"
#include "dirmend/sector_transfer.h"

namespace dirmend {

namespace {

constexpr std::uint8_t keptBits = attribute::volumeLabel | attribute::subdirectory;

void refuse(Dirmend& d, Message m) {
    print(d.pc, m);
    waitForKey(d.pc);
}

void setAttribute(Dirmend& d, Message heading, std::uint8_t newAttribute) {
    print(d.pc, heading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    const auto e = entry(d.work, *index);
    if (isNeverUsed(e)) return refuse(d, Message::emptyEntry);
    if ((e[field::attribute] & keptBits) != 0) return refuse(d, Message::labelOrDirectory);
    e[field::attribute] = newAttribute;
    writeDirectory(d);
}

}  // namespace

void uncover(Dirmend& d) { setAttribute(d, Message::uncoverHeading, attribute::none); }

void hide(Dirmend& d) { setAttribute(d, Message::hideHeading, attribute::hidden); }

}  // namespace dirmend
