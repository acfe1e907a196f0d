// The built DIRMEND run headless (key script in, screen file out) on image
// files, and the mtools that make and read those images.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/cp437.h"
#include "support/dirmend_machine.h"
#include "tests/support/example_disk.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {

using test_support::CommandResult;
using test_support::runCommand;
using test_support::shellQuote;

inline bool haveMtools() {
    return runCommand("command -v mformat && command -v mcopy && command -v mdir && command -v mshowfat && "
                      "command -v mattrib && command -v mdel && command -v mmd")
               .status == 0;
}

// An mtools command on `image`: "mdir -a", "mshowfat", ... with the rest.
inline CommandResult mtools(const std::string& tool, const std::filesystem::path& image, const std::string& rest) {
    return runCommand("MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 " + tool + " -i " + shellQuote(image.string()) + " " +
                      rest + " 2>&1");
}

using test_support::makeExampleDisk;

struct Headless {
    int status = -1;
    std::string screen;  // the screen file
    // The 25 rows of the screen as cells: the code page 437 code of each
    // glyph of the screen file, one byte a cell.
    std::vector<std::string> rows;
};

// Runs the program with `keys` (key script text) and `args` before the
// headless options.
inline Headless runHeadless(const ScratchFolder& dir, const std::string& keys, const std::string& args) {
    const auto keyFile = dir / "keys.txt";
    const auto screenFile = dir / "screen.txt";
    writeFile(keyFile, keys);
    std::filesystem::remove(screenFile);
    Headless h;
    h.status = runCommand(shellQuote(DIRMEND_BIN) + " --keys " + shellQuote(keyFile.string()) + " --screen " +
                          shellQuote(screenFile.string()) + " " + args + " 2>/dev/null")
                   .status;
    h.screen = readFile(screenFile);
    std::size_t start = 0;
    for (int r = 0; r < 25 && start < h.screen.size(); ++r) {
        const std::size_t end = h.screen.find('\n', start);
        h.rows.push_back(platform::utf8ToCp437(h.screen.substr(start, end - start)));
        start = end + 1;
    }
    return h;
}

}  // namespace dirmend::testing
