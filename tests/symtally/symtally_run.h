// One headless run of the built symtally program in folders of its own:
// drives A: to D: as fresh temporary folders (B: holding the delivered word
// file), a key script, and the screen, events and print files it leaves.
//
// Golden files live in golden/; running the tests with UPDATE_GOLDEN=1
// writes them anew (to be checked by hand before they are committed).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace symtally::e2e {

namespace fs = std::filesystem;

using test_support::readFile;
using test_support::shellQuote;
using test_support::writeFile;

inline fs::path fixture(const std::string& name) { return fs::path(FIXTURES) / name; }

struct SymtallyRun {
    test_support::ScratchFolder folder{"symtally-e2e"};
    fs::path root = folder.path();
    int status = -1;
    std::string screen, events, printed, errors;

    SymtallyRun() {
        for (const char* d : {"A", "B", "C", "D"}) fs::create_directories(root / d);
        fs::copy_file(fs::path(SYMTALLY_SHARE) / "TALLYWDS.DAT", drive('B') / "TALLYWDS.DAT");
    }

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
        std::vector<std::string> args;
        for (char d : std::string("ABCD")) args.insert(args.end(), {"--drive", std::string(1, d) + "=" + drive(d).string()});
        args.insert(args.end(), {"--printer", (root / "out.prn").string(), "--keys", (root / "keys").string(),
                                 "--screen", (root / "screen").string(), "--events", (root / "events").string(),
                                 "--clock", "12-05-1983 10:15:20"});
        args.insert(args.end(), extra.begin(), extra.end());
        const test_support::RunResult r = test_support::runProgram(SYMTALLY_BIN, args);
        status = r.status;
        screen = readFile(root / "screen");
        events = readFile(root / "events");
        printed = readFile(root / "out.prn");
        errors = r.err;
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

// Compares `actual` with golden/`name`.
inline void expectGolden(const std::string& name, const std::string& actual) {
    test_support::expectGolden(fs::path(GOLDEN_DIR) / name, actual);
}

inline int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace symtally::e2e
