// Writing one whole file that the host asked for (the screen file, the
// events file). "-" stands for standard output.
#pragma once
#include <string>

namespace platform {

// Returns an empty text on success, else a one-line reason.
std::string writeOutputFile(const std::string& path, const std::string& text);

}  // namespace platform
