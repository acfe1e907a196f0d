// One running SYMTALLY: the PC it runs on, its printer and drives, and its
// program-wide state. Every routine of the program takes it.
#pragma once
#include "devices/drives.h"
#include "pc/pc.h"
#include "devices/printer.h"
#include "symtally/shell/program_state.h"

namespace symtally {

struct Symtally {
    platform::Pc& pc;
    platform::Printer& printer;
    platform::Drives& drives;
    ProgramState st;
};

}  // namespace symtally
