/*
 * Writes text to a path, overwriting any file already there, or to standard output for "-", which
 * is flushed but left open. A failed write, flush or close comes back as one line.
 */
#include "devices/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

std::string writeOutputFile(const std::string& path, const std::string& text) {
    bool toStdout = path == "-";
    std::FILE* f = toStdout ? stdout : std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write " + path + ": " + std::strerror(errno);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (toStdout ? std::fflush(f) : std::fclose(f)) == 0 && ok;
    if (!ok) return "cannot write " + (toStdout ? std::string("standard output") : path) + ": " + std::strerror(errno);
    return {};
}

}  // namespace platform
