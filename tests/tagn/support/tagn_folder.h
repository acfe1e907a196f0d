// A fresh host folder that stands for a drive, with its files as bytes, and
// in-process runs of TAGN on it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tagn_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    void write(const std::string& name, std::string_view bytes) const;
    // The bytes of a file, or nothing when there is no such file.
    std::optional<std::string> read(const std::string& name) const;
    bool has(const std::string& name) const;

private:
    std::filesystem::path path_;
};

struct TagnRun {
    std::string console;                // everything TAGN wrote to the console
    std::optional<std::string> output;  // the bytes of the output file afterwards
};

// Runs TAGN with drive A: on `folder` (and B: on `driveB` when given).
// `keys` is the console's input; `outputName` the file to read back.
TagnRun RunTagn(const TempFolder& folder, std::optional<std::string> argument,
            const std::string& keys = {}, const std::string& outputName = "PROG.BAS",
            const TempFolder* driveB = nullptr);

// Lines ended by CR LF.
std::string CrLf(std::initializer_list<std::string_view> lines);

// The console text of an ordinary run with the name on the command line:
// banner, CR LF, `middle1` (before the pass 1 report), the pass 1 report,
// `middle2` (before the pass 2 report), the pass 2 report.
std::string ConsoleOfRun(const std::string& labels, const std::string& substitutions,
                         const std::string& middle1 = {}, const std::string& middle2 = {});

inline constexpr std::string_view banner = "\r\nTAGN - Label Basic Translator Utility (04/83)\r\n";

}  // namespace tagn_test
