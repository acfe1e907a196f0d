#include "dirmend/uncover_and_hide.h"

#include "dirmend/console.h"
#include "dirmend/file_number_prompt.h"
#include "dirmend/messages.h"
#include "dirmend/sector_transfer.h"

namespace dirmend {

namespace {

constexpr std::uint8_t keptBits = attribute::volumeLabel | attribute::subdirectory;

void setAttribute(Dirmend& d, Message heading, const char* selection, std::uint8_t newAttribute) {
    print(d.pc, heading);
    const std::optional<int> index = fileNumberPrompt(d);
    if (!index) return;
    const auto e = entry(d.work, *index);
    if (isNeverUsed(e)) return printAndWait(d.pc, Message::emptyEntry);
    if ((e[field::attribute] & keptBits) != 0) return printAndWait(d.pc, Message::labelOrDirectory);
    const std::string what = changeName(selection, d.work, *index);
    e[field::attribute] = newAttribute;
    writeDirectory(d, what);
}

}  // namespace

void uncover(Dirmend& d) { setAttribute(d, Message::uncoverHeading, "uncover", attribute::none); }

void hide(Dirmend& d) { setAttribute(d, Message::hideHeading, "hide", attribute::hidden); }

}  // namespace dirmend
