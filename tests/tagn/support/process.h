// Runs a program with its standard input and output through pipes.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tagn_test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

// Runs `argv` in the folder `cwd`, feeding `input` to its standard input.
// `fileSizeLimit`, when given, is the largest file the program may write (a
// write beyond it fails as on a full diskette).
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::string& input, std::optional<long> fileSizeLimit = {});

}  // namespace tagn_test
