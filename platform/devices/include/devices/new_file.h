// A new host file written whole: it appears under its name only once every
// byte is on the disk, and never in place of a file, folder or link that is
// already there.
#pragma once
#include <span>
#include <string>

namespace platform {

// Writes `bytes` as the new file `path` ("-": standard output). Returns an
// empty text on success, else a one-line reason ("PATH: reason"); then no
// file of that name has been made.
std::string writeNewFile(const std::string& path, std::span<const unsigned char> bytes);

}  // namespace platform
