// Whether the host can start a file as a program: a regular file that the
// host lets us execute and that begins as a native executable ("\x7fELF")
// or as a script ("#!"). A DOS program of the same name (it begins with
// "MZ") is no such thing, even where the folder marks every file as
// executable.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

inline bool hostCanRun(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[4] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
    return n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
}

}  // namespace platform
