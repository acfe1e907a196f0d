// A SYMTALLY for the fuzz targets: a PC whose keyboard has no keys (a wait
// for one ends the program as a spent key script does), drive A: a scratch
// folder, the printer a print file that the caller may empty between inputs,
// and the fields that start-up would have set.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/support/scratch.h"
#include "devices/drives.h"
#include "headless/headless_keyboard.h"
#include "pc/pc.h"
#include "devices/printer.h"
#include "symtally/shell/symtally.h"

namespace fuzzing {

struct SymtallyRig {
    std::filesystem::path folder = makeScratchFolder("symtally-fuzz");
    std::filesystem::path printFile = folder / "print.prn";
    platform::HeadlessKeyboard keys;  // none: a wait for a key ends the run
    platform::Pc pc{keys};
    platform::Drives drives;
    std::unique_ptr<platform::Printer> printer;
    std::unique_ptr<symtally::Symtally> sym;

    SymtallyRig() {
        std::filesystem::create_directories(folder / "A");
        drives.map('A', (folder / "A").string());
        platform::Clock::parseStart("12-05-1983 10:15:20", pc.clock, true);
        fresh();
    }
    ~SymtallyRig() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // A new program-wide state and an empty print file for the next input.
    void fresh() {
        printer.reset();
        std::error_code ec;
        std::filesystem::remove(printFile, ec);
        printer = std::make_unique<platform::Printer>(printFile.string(), std::vector<platform::PrinterFault>{});
        sym = std::make_unique<symtally::Symtally>(symtally::Symtally{pc, *printer, drives, {}});
        symtally::ProgramState& st = sym->st;
        st.programTitle = "Cross Reference";
        st.todayDate = "12/05/83";
        st.formFeedText = "\f";
        st.notFoundText = " File not Found on Drive A B C or D";
        st.dataDrive = "A:";
    }
    void put(const std::string& name, std::string_view bytes) { writeWhole(folder / "A" / name, bytes); }
    std::string printed() const { return readWhole(printFile); }
};

}  // namespace fuzzing
