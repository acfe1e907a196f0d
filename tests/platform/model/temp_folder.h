// A fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace platform::testing {

class TempFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable NUL-terminated copy of
    // the pattern; if it fails, path_ stays empty.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-model-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = ::mkdtemp(buffer.data())) path_ = made;
    }
    // Owner permissions are added first so that remove_all can enter and delete folders a test
    // made unreadable or unwritable; the error_code overloads keep the destructor from throwing.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Opens in binary mode and truncates, so an existing file is replaced with exactly these
    // bytes.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        // Lists only the folder's own entries, by file name without the folder path.
        for (const auto& e : std::filesystem::directory_iterator(path_)) all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    std::filesystem::path path_;
};

}  // namespace platform::testing
