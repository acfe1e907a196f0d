/*
 * Runs the command-line jobs that need the whole diskette at once. Each one reads the image of the
 * default drive and hands it to the undelete or map code. It packs the exit status, the lines for
 * standard error and the text for standard output into a JobOutcome, which the caller prints. An
 * image that cannot be read gives status 2 with no notes, since the drives keep the reason.
 */
#include "dirmend/host_jobs.h"

#include <memory>

#include "dirmend/disk_map.h"
#include "dirmend/disk_picture.h"
#include "dirmend/sector_transfer.h"
#include "dirmend/undelete.h"
#include "devices/new_file.h"

namespace dirmend {

namespace {

constexpr int exitFound = 1;
constexpr int exitUnusable = 2;

// The whole diskette in the default drive, or nothing when it cannot be read
// (the drives keep the reason).
std::unique_ptr<DisketteImage> wholeDiskette(const platform::Diskettes& drives) {
    auto image = std::make_unique<DisketteImage>();
    if (!readDiskette(drives, drives.defaultDrive(), *image)) return nullptr;
    return image;
}

}  // namespace

JobOutcome undeleteToFile(const platform::Diskettes& drives, int index, const std::string& path) {
    const std::unique_ptr<DisketteImage> image = wholeDiskette(drives);
    if (!image) return {exitUnusable, {}, {}};
    Undeleted u = undeleteErased(*image, index);
    // Status 2 when undelete found the image unusable, 0 when the whole file came back, and 1
    // otherwise.
    JobOutcome outcome{u.unusable ? exitUnusable : u.whole ? 0 : exitFound, {}, {}};
    const std::string where = drives.image(drives.defaultDrive()) + ": ";
    // Each note is prefixed with the image name and ": ", so it is clear which diskette it
    // concerns.
    for (const std::string& note : u.notes) outcome.notes.push_back(where + note);
    if (u.bytes) {
        // A failed host write adds its reason as a note and turns the status into 2, whatever the
        // grade was.
        if (std::string why = platform::writeNewFile(path, *u.bytes); !why.empty()) {
            outcome.notes.push_back(why);
            outcome.status = exitUnusable;
        }
    }
    return outcome;
}

JobOutcome mapAsText(const platform::Diskettes& drives) {
    const std::unique_ptr<DisketteImage> image = wholeDiskette(drives);
    if (!image) return {exitUnusable, {}, {}};
    const DisketteMap map = mapDiskette(*image);
    const std::string title = drives.image(drives.defaultDrive()) + ": one cell a sector, two tracks a row";
    return {map.found ? exitFound : 0, {}, mapText(map, title)};
}

JobOutcome mapAsPicture(const platform::Diskettes& drives, const std::string& path) {
    const std::unique_ptr<DisketteImage> image = wholeDiskette(drives);
    if (!image) return {exitUnusable, {}, {}};
    const DisketteMap map = mapDiskette(*image);
    if (std::string why = picture::writePicture(map, drives.image(drives.defaultDrive()), path); !why.empty())
        return {exitUnusable, {why}, {}};
    return {map.found ? exitFound : 0, {}, {}};
}

}  // namespace dirmend
