// The built DIRMEND run headless (key script in, screen file out) on image
// files, and the mtools that make and read those images.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dirmend_machine.h"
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

// Builds the example diskette that users are pointed to.
inline bool makeExampleDisk(const std::filesystem::path& image) {
    return runCommand(shellQuote(EXAMPLE_DISK_SCRIPT) + " " + shellQuote(image.string()) + " >/dev/null 2>&1").status == 0;
}

struct Headless {
    int status = -1;
    std::string screen;  // the screen file
    // The 25 rows of the screen as cells: code page 437 glyphs decoded from
    // the UTF-8 of the screen file, one string of code points per row.
    std::vector<std::u32string> rows;
};

inline std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

inline std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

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
        h.rows.push_back(decodeUtf8(h.screen.substr(start, end - start)));
        start = end + 1;
    }
    return h;
}

}  // namespace dirmend::testing
