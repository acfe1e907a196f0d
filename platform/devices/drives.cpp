// Drives A: to D: as host folders. Every look-up reads the folder afresh,
// so files made or removed by others are seen at once.
#include "devices/drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "devices/drive_letter.h"
#include "devices/host_runnable.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

// DOS reads "NAME." as NAME with an empty extension: a name whose only dot
// is its last character stands for the name without it. Blanks after a name
// are padding to DOS ("PROG1 " is PROG1), so they go first.
std::string_view dosName(std::string_view name) {
    while (name.size() > 1 && name.back() == ' ') name.remove_suffix(1);
    if (name.size() > 1 && name.back() == '.' && name.find('.') == name.size() - 1) name.remove_suffix(1);
    return name;
}

// The names of the folder's entries that match `name` without regard to
// case, an exact match first, the others in sorted order.
std::vector<std::string> matchingEntries(const std::string& folder, std::string_view name) {
    std::vector<std::string> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameNameIgnoringCase(entry, name)) found.push_back(std::move(entry));
    }
    std::sort(found.begin(), found.end());
    auto exact = std::find(found.begin(), found.end(), name);
    if (exact != found.end()) std::rotate(found.begin(), exact, exact + 1);
    return found;
}

// True when `path` is a regular file, found through symbolic links only so
// far as they stay inside `folder`.
bool regularFileInside(const std::string& folder, const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::canonical(path, ec);
    if (ec) return false;
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b == base.end() && t != target.end();
}

}  // namespace

void Drives::map(char letter, std::string folder) {
    const int i = driveIndex(letter);
    if (i < 0) return;
    folders_[static_cast<std::size_t>(i)] = std::move(folder);
    delivered_[static_cast<std::size_t>(i)].clear();
    readOnly_[static_cast<std::size_t>(i)].clear();
}

void Drives::mapReadOnly(char letter, std::string folder, std::string reason) {
    map(letter, std::move(folder));
    const int i = driveIndex(letter);
    if (i >= 0) readOnly_[static_cast<std::size_t>(i)] = std::move(reason);
}

std::string Drives::readOnlyReason(char letter) const {
    const int i = driveIndex(letter);
    return i >= 0 ? readOnly_[static_cast<std::size_t>(i)] : std::string();
}

void Drives::mapOverDelivered(char letter, std::string folder, std::string delivered) {
    const int i = driveIndex(letter);
    if (i < 0) return;
    folders_[static_cast<std::size_t>(i)] = std::move(folder);
    delivered_[static_cast<std::size_t>(i)] = std::move(delivered);
    readOnly_[static_cast<std::size_t>(i)].clear();
}

std::string Drives::delivered(char letter) const {
    const int i = driveIndex(letter);
    return i >= 0 ? delivered_[static_cast<std::size_t>(i)] : std::string();
}

bool Drives::makeFolder(char letter, int& error) const {
    const std::string dir = folder(letter);
    std::error_code ec;
    if (dir.empty()) return false;
    if (fs::is_directory(dir, ec)) return true;
    if (delivered(letter).empty()) {
        error = ENOENT;
        return false;
    }
    // A per-user folder as the XDG rules make it: parents included, for the
    // user alone.
    const mode_t mask = ::umask(077);
    fs::create_directories(dir, ec);
    ::umask(mask);
    error = ec.value();
    return !ec;
}

bool Drives::mapped(char letter) const { return !folder(letter).empty(); }

std::string Drives::folder(char letter) const {
    const int i = driveIndex(letter);
    return i >= 0 ? folders_[static_cast<std::size_t>(i)] : std::string();
}

bool Drives::validName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> Drives::existing(char letter, std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    for (const std::string& dir : {folder(letter), delivered(letter)}) {
        if (dir.empty()) continue;
        for (const std::string& entry : matchingEntries(dir, dosName(name))) {
            const fs::path path = fs::path(dir) / entry;
            if (regularFileInside(dir, path)) return path.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Drives::forWriting(char letter, std::string_view name, bool asGiven) const {
    const std::string dir = folder(letter);
    if (dir.empty() || !readOnlyReason(letter).empty() || !validName(name)) return std::nullopt;
    name = dosName(name);
    const auto found = matchingEntries(dir, name);
    if (!found.empty()) return (fs::path(dir) / found.front()).string();
    std::string upper(name);
    if (!asGiven) std::transform(upper.begin(), upper.end(), upper.begin(), upperAscii);
    return (fs::path(dir) / upper).string();
}

std::optional<std::string> Drives::program(char letter, std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    for (const std::string& dir : {folder(letter), delivered(letter)}) {
        if (dir.empty()) continue;
        for (const std::string& candidate : {std::string(name), std::string(name) + ".EXE"}) {
            for (const std::string& entry : matchingEntries(dir, candidate)) {
                const fs::path path = fs::path(dir) / entry;
                if (regularFileInside(dir, path) && hostCanRun(path.string())) return path.string();
            }
        }
    }
    return std::nullopt;
}

DrivePath splitDrive(std::string_view text, char defaultDrive) {
    if (text.size() >= 2 && text[1] == ':') {
        const char c = upperAscii(text[0]);
        if (c >= 'A' && c <= 'Z') return DrivePath{c, std::string(text.substr(2))};
    }
    return DrivePath{defaultDrive, std::string(text)};
}

}  // namespace platform
