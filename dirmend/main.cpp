// DIRMEND on this host: the diskette images named on the command line stand
// in the drives, then the menu runs.
#include <cstdio>
#include <string>
#include <vector>

#include "dirmend/dirmend.h"
#include "dirmend/menu.h"
#include "platform/disk.h"
#include "platform/host.h"

namespace {

const char* const usage =
    "Lists and repairs the directory and allocation table of a 160K single-sided\n"
    "diskette. Each drive holds a diskette image file of exactly 163,840 bytes;\n"
    "`dirmend IMAGE` is short for `dirmend --drive A=IMAGE`. The program works on\n"
    "the default drive (A: unless --default-drive says otherwise); with no image\n"
    "there, every read fails as on a drive without a diskette.\n"
    "\n"
    "Selections 4 to 6 write to the image. Before writing, the image is read again:\n"
    "a diskette without the 160K single-sided tables, or one that changed since it\n"
    "was listed, is not written. Make a backup copy of the image first.\n"
    "\n"
    "scripts/make-example-disk.sh builds an example image to try every selection.\n";

platform::HostSpec dirmendSpec() {
    platform::HostSpec spec;
    spec.name = "dirmend";
    spec.version = PROGRAM_VERSION;
    spec.usage = usage;
    spec.options = platform::optDrive | platform::optDefaultDrive | platform::optKeys | platform::optScreen |
                   platform::optEvents | platform::optClock;
    spec.maxArguments = 1;
    spec.arguments = "[IMAGE]";
    spec.driveIs = "the 163,840-byte diskette image file PATH";
    spec.driveKind = platform::DriveKind::imageFile;
    spec.screen = true;
    return spec;
}

}  // namespace

int main(int argc, char** argv) {
    platform::prepareProcess();
    const platform::HostSpec spec = dirmendSpec();

    // IMAGE is drive A:; naming drive A: twice leaves it unclear which image
    // the user wants written, so it is refused before anything starts.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const platform::ParseResult parsed = platform::parseHostOptions(spec, args);
    if (parsed.options && !parsed.options->arguments.empty() && parsed.options->drives.count('A') != 0) {
        std::fprintf(stderr, "dirmend: drive A is given both by --drive A= and as IMAGE\n");
        return 2;
    }

    return platform::runHost(argc, argv, spec, [](platform::Pc& pc, const platform::HostOptions& options) {
        platform::Diskettes drives;
        for (const auto& [letter, image] : options.drives) drives.insert(letter, image);
        if (!options.arguments.empty()) drives.insert('A', options.arguments.front());
        drives.setDefaultDrive(options.defaultDrive);
        dirmend::Dirmend program{pc, drives};
        dirmend::menuLoop(program);
    });
}
