// TAGN: translates a BASIC program marked with "!" labels into a
// line-numbered BASIC program.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "platform/drives.h"
#include "platform/fcb.h"
#include "platform/host.h"
#include "tagn/driver.h"

namespace {

const char* const usage =
    "Translates FILE, a BASIC program whose lines are marked by \"!\" labels\n"
    "(default extension .TGS), into FILE.BAS, numbered 10, 20, 30 ..., with every\n"
    "label reference replaced by its line number. Without FILE, the name is asked\n"
    "for, and the questions are answered by one key (y or n); when standard input\n"
    "ends, the answer is n. Drive A: is the current folder unless --drive maps it\n"
    "elsewhere. TAGN itself ends with exit status 0, after an error as well.\n";

}  // namespace

int main(int argc, char** argv) {
    platform::HostSpec spec;
    spec.name = "tagn";
    spec.version = PROGRAM_VERSION;
    spec.usage = usage;
    spec.options = platform::optDrive | platform::optDefaultDrive | platform::optClock;
    // DOS hands a program its whole command tail; TAGN takes the first
    // parameter as the file name and, like the PC, lets further ones pass.
    spec.maxArguments = 64;
    spec.arguments = "[FILE]";
    spec.screen = false;

    return platform::runHost(argc, argv, spec, [](platform::Pc& pc, const platform::HostOptions& options) {
        platform::Drives drives;
        drives.map('A', platform::currentFolder());
        for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);
        platform::FcbServices files(drives, options.defaultDrive);

        std::optional<std::string_view> argument;
        if (!options.arguments.empty()) argument = options.arguments.front();

        std::unique_ptr<platform::Console> console = platform::standardConsole();
        tagn::RunTagn(*console, files, argument);
        pc.exit(0);
    });
}
