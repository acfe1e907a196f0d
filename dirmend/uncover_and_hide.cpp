#include "dirmend/uncover_and_hide.h"

namespace dirmend {

namespace {

constexpr std::uint8_t keptBits = attribute::volumeLabel | attribute::subdirectory;

// A never-used entry is refused; so are a volume label and a folder, whose
// bits the new attribute would drop.
std::optional<Message> judgeAttribute(const Dirmend& d, int index) {
    const auto e = entry(d.work, index);
    if (isNeverUsed(e)) return Message::emptyEntry;
    if ((e[field::attribute] & keptBits) != 0) return Message::labelOrDirectory;
    return std::nullopt;
}

void makeVisible(WorkBuffer& work, int index) { entry(work, index)[field::attribute] = attribute::none; }

void makeHidden(WorkBuffer& work, int index) { entry(work, index)[field::attribute] = attribute::hidden; }

}  // namespace

const ChangeRule uncoverRule{"uncover", Message::uncoverHeading, judgeAttribute, makeVisible,
                             firstDirectorySector, directorySectorCount};
const ChangeRule hideRule{"hide", Message::hideHeading, judgeAttribute, makeHidden, firstDirectorySector,
                          directorySectorCount};

void uncover(Dirmend& d) { makeChange(d, uncoverRule); }

void hide(Dirmend& d) { makeChange(d, hideRule); }

}  // namespace dirmend
