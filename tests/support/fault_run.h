// Runs of the built programs under faults of a real system (through the
// shared runner: arguments, standard input from bytes, standard output and
// error through pipes, so that a file-size limit on the child never touches
// them, and an optional limit on the size of every file it writes, the
// host's own way of making a diskette full), and what the tests ask of the
// machine they run on.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace faults {

namespace fs = std::filesystem;

using test_support::readFile;
using test_support::RunOptions;
using test_support::runProgram;
using test_support::RunResult;
using test_support::ScratchFolder;
using test_support::writeFile;

inline bool runningAsRoot() { return geteuid() == 0; }

inline bool haveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        if (l == line) return true;
    return false;
}

}  // namespace faults
