// The folders the host gives a program (its own, the current one, the
// user's data folder), and a message made one line.
#include "host/host.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "failure/failure_line.h"

namespace platform {

// Gives the text as harmless returns it; the text is taken by value.
std::string oneLine(std::string text) { return harmless(text); }

std::string currentFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    // Falls back to "." when the current folder cannot be found or comes back empty.
    return error || folder.empty() ? std::string(".") : folder;
}

// XDG_DATA_HOME counts only when it is absolute; otherwise HOME=/home/u and program "calc" give
// "/home/u/.local/share/calc". Neither absolute gives an empty path.
std::string userDataFolder(const std::string& program) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/" + program;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/" + program;
    return {};
}

// Tells an unset or empty HOME apart from a relative one, which is shown in the message.
std::string noUserDataFolderReason() {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "no per-user folder: HOME is not set";
    return "no per-user folder: HOME is not an absolute path (" + shownValue(home) + ")";
}

std::string executableDir() {
    char path[4096];
    // readlink writes no terminator, so only the n bytes it returns are used.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    // "/usr/bin/prog" gives "/usr/bin"; a program directly under the root, "/prog", has its slash
    // at 0 and gives "/".
    return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace platform
