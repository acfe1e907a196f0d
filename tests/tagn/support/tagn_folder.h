// Fresh host folders that stand for drives, with their files as bytes, and
// in-process runs of TAGN on them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "tagn/driver.h"
#include "tagn/run_state.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace tagn_test {

using test_support::inFolder;
using test_support::RunOptions;
using test_support::RunResult;
using test_support::runProgram;
using test_support::ScratchFolder;

struct TagnRun {
    std::string console;                // everything TAGN wrote to the console
    std::optional<std::string> output;  // the bytes of the output file afterwards
    std::string errors;                 // the error stream, the drive folder's path taken out
    bool done = false;                  // the run's outcome: done (exit status 0)
};

// Runs TAGN with drive A: on `folder` (and B: on `driveB` when given).
// `keys` is the console's input; `outputName` the file to read back.
TagnRun RunTagn(const ScratchFolder& folder, std::optional<std::string> argument,
            const std::string& keys = {}, const std::string& outputName = "PROG.BAS",
            const ScratchFolder* driveB = nullptr, tagn::Numbering numbering = {});

// Lines ended by CR LF.
std::string CrLf(std::initializer_list<std::string_view> lines);

// The console text of an ordinary run with the name on the command line:
// banner, CR LF, `middle1` (before the pass 1 report), the pass 1 report,
// `middle2` (before the pass 2 report), the pass 2 report.
std::string ConsoleOfRun(const std::string& labels, const std::string& substitutions,
                         const std::string& middle1 = {}, const std::string& middle2 = {});

inline constexpr std::string_view banner = "\r\nTAGN - Label Basic Translator Utility (04/83)\r\n";

}  // namespace tagn_test
