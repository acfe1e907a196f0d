// One headless run of the built symtally program in folders of its own:
// drives A: to D: as fresh temporary folders (B: holding the delivered word
// file), a key script, and the screen, events and print files it leaves.
//
// Golden files live in golden/; running the tests with SYMTALLY_UPDATE_GOLDEN=1
// writes them anew (to be checked by hand before they are committed).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace symtally::e2e {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline fs::path fixture(const std::string& name) { return fs::path(E2E_DIR) / "fixtures" / name; }

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct SymtallyRun {
    fs::path root;
    int status = -1;
    std::string screen, events, printed, errors;

    SymtallyRun() {
        std::string pattern = (fs::temp_directory_path() / "symtally-e2e-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        root = mkdtemp(buffer.data());
        for (const char* d : {"A", "B", "C", "D"}) fs::create_directories(root / d);
        fs::copy_file(fs::path(SYMTALLY_SHARE) / "TALLYWDS.DAT", drive('B') / "TALLYWDS.DAT");
    }
    ~SymtallyRun() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    SymtallyRun(const SymtallyRun&) = delete;
    SymtallyRun& operator=(const SymtallyRun&) = delete;

    fs::path drive(char letter) const { return root / std::string(1, letter); }
    void put(char letter, const std::string& fixtureName) {
        fs::copy_file(fixture(fixtureName), drive(letter) / fixtureName, fs::copy_options::overwrite_existing);
    }
    void putBytes(char letter, const std::string& name, const std::string& bytes) {
        writeFile(drive(letter) / name, bytes);
    }
    // The usual set-up: the options file on A: with the programs.
    void standardDrives() {
        put('A', "TALLYOPT");
        put('A', "PROG1.BAS");
        put('A', "PROG2.BAS");
    }

    // Runs the program with `keys` as its key script. `extra` are more host
    // options.
    int run(const std::string& keys, const std::vector<std::string>& extra = {}) {
        writeFile(root / "keys", keys);
        std::string command = shellQuote(SYMTALLY_BIN);
        for (char d : std::string("ABCD")) command += " --drive " + std::string(1, d) + "=" + shellQuote(drive(d).string());
        command += " --printer " + shellQuote((root / "out.prn").string());
        command += " --keys " + shellQuote((root / "keys").string());
        command += " --screen " + shellQuote((root / "screen").string());
        command += " --events " + shellQuote((root / "events").string());
        command += " --clock '12-05-1983 10:15:20'";
        for (const std::string& e : extra) command += " " + e;
        command += " > " + shellQuote((root / "stdout").string()) + " 2> " + shellQuote((root / "stderr").string());
        const int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        screen = readFile(root / "screen");
        events = readFile(root / "events");
        printed = readFile(root / "out.prn");
        errors = readFile(root / "stderr");
        return status;
    }

    // Row `row` (from 1) of the screen file: 80 cells as UTF-8.
    std::string row(int row) const {
        std::istringstream in(screen);
        std::string line;
        for (int i = 1; i <= row && std::getline(in, line); ++i) {
        }
        return line;
    }
    std::string cursor() const { return row(26); }
    bool hasEvent(const std::string& event) const {
        std::istringstream in(events);
        std::string line;
        while (std::getline(in, line))
            if (line == event) return true;
        return false;
    }
    int countEvents(const std::string& event) const {
        std::istringstream in(events);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line == event;
        return n;
    }
};

// Compares `actual` with golden/`name`, or writes it there when
// SYMTALLY_UPDATE_GOLDEN is set.
inline void expectGolden(const std::string& name, const std::string& actual) {
    const fs::path path = fs::path(E2E_DIR) / "golden" / name;
    const char* update = std::getenv("SYMTALLY_UPDATE_GOLDEN");
    if (update && *update == '1') {
        writeFile(path, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(path)) << "missing golden file " << path;
    EXPECT_EQ(readFile(path), actual) << "differs from golden file " << name;
}

inline int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace symtally::e2e
