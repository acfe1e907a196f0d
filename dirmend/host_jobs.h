// The jobs of the command line that bring an erased file back or draw the
// diskette, on the image in the default drive; the program's own parts do
// the work, these read the image and write the host files.
#pragma once
#include <string>
#include <vector>

#include "devices/disk.h"

namespace dirmend {

struct JobOutcome {
    int status = 0;
    std::vector<std::string> notes;  // lines for standard error
    std::string out;                 // for standard output
};

// --undelete N --to PATH: erased file `index` (0 to 63) into the new host
// file PATH. 0 when the whole file came back, 1 when part of it or nothing
// did, 2 when the image cannot be read.
JobOutcome undeleteToFile(const platform::Diskettes& drives, int index, const std::string& path);

// --map: the diskette drawn as text; the status that of --list.
JobOutcome mapAsText(const platform::Diskettes& drives);

// --picture PATH: the map as the new PNG file PATH; the status that of
// --list, 2 when the picture cannot be written.
JobOutcome mapAsPicture(const platform::Diskettes& drives, const std::string& path);

}  // namespace dirmend
