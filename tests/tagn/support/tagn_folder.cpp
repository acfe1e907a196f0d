#include "support/tagn_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/console.h"
#include "platform/drives.h"
#include "platform/fcb.h"
#include "tagn/driver.h"

namespace tagn_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tagn-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool TempFolder::has(const std::string& name) const { return std::filesystem::exists(path_ / name); }

TagnRun RunTagn(const TempFolder& folder, std::optional<std::string> argument, const std::string& keys,
            const std::string& outputName, const TempFolder* driveB) {
    platform::Drives drives;
    drives.map('A', folder.str());
    if (driveB) drives.map('B', driveB->str());
    platform::FcbServices files(drives, 'A');
    platform::MemoryConsole console(keys);
    std::optional<std::string_view> arg;
    if (argument) arg = *argument;
    tagn::RunTagn(console, files, arg);
    return TagnRun{console.output(), folder.read(outputName)};
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

std::string ConsoleOfRun(const std::string& labels, const std::string& substitutions,
                         const std::string& middle1, const std::string& middle2) {
    return std::string(banner) + "\r\n" + middle1 + "\r\nPass 1: " + labels +
           " labelled statement(s) found.\r\n" + middle2 + "\r\nPass 2: " + substitutions +
           " label(s) substituted.\r\n";
}

}  // namespace tagn_test
