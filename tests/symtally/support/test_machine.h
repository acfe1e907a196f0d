// A SYMTALLY on a PC of its own for tests: keys from a list, drives A: to D:
// as fresh temporary folders, the printer as a file in one of them, and a
// virtual clock.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/drives.h"
#include "headless/headless_keyboard.h"
#include "pc/pc.h"
#include "devices/printer.h"
#include "symtally/shell/symtally.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace symtally::testing {

using test_support::readFile;
using test_support::writeFile;

struct TestMachine {
    test_support::ScratchFolder folder{"symtally-test"};
    std::filesystem::path root = folder.path();
    // Keys typed when the program waits for one (`ahead` keys are already
    // waiting); when none is left the program ends with status 3.
    platform::HeadlessKeyboard keys;
    platform::Pc pc{keys};
    platform::Drives drives;
    std::unique_ptr<platform::Printer> printer;
    std::unique_ptr<Symtally> sym;

    explicit TestMachine(std::vector<platform::PrinterFault> faults = {}) {
        for (char d : std::string("ABCD")) {
            std::filesystem::create_directories(root / std::string(1, d));
            drives.map(d, (root / std::string(1, d)).string());
        }
        platform::Clock::parseStart("12-05-1983 10:15:20", pc.clock, true);
        printer = std::make_unique<platform::Printer>((root / "print.prn").string(), std::move(faults));
        sym = std::make_unique<Symtally>(Symtally{pc, *printer, drives, {}});
    }
    Symtally& s() { return *sym; }
    std::string printed() const { return readFile(root / "print.prn"); }
    void putFile(char drive, const std::string& name, const std::string& bytes) {
        writeFile(root / std::string(1, drive) / name, bytes);
    }
    std::string row(int oneBasedRow) const { return pc.screen.rowText(oneBasedRow - 1); }
};

}  // namespace symtally::testing
