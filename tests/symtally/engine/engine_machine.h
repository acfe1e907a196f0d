// The cross-reference engine on its own for tests: its state, its test
// host, and drives A: to D: as fresh folders for the files it reads. No
// screen, keyboard, dialog or error trap: nothing of the shell.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/drives.h"
#include "devices/text_file.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/reserved_words.h"
#include "tests/symtally/engine/engine_test_host.h"

namespace symtally::testing {

inline std::string deliveredWords() { return readFile(DELIVERED_WORDS_FILE); }

// The printed bytes cut at every CR LF; the last piece is what follows the
// last line end.
inline std::vector<std::string> printedLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t end = printed.find("\r\n", from);
        if (end == std::string::npos) break;
        lines.push_back(printed.substr(from, end - from));
        from = end + 2;
    }
    lines.push_back(printed.substr(from));
    return lines;
}

// A reference line as it must be printed: the name in 12 columns, three
// blanks, then each cell in 5 columns with two blanks after it, the whole
// line 78 columns wide.
inline std::string referenceLine(const std::string& name, const std::vector<std::string>& cells) {
    std::string line = name;
    line.resize(12, ' ');
    line += "   ";
    for (std::string c : cells) {
        c.resize(5, ' ');
        line += c + "  ";
    }
    line.resize(78, ' ');
    return line;
}

struct EngineMachine {
    EngineTestHost testHost;
    std::unique_ptr<EngineState> engine = std::make_unique<EngineState>();
    test_support::ScratchFolder folder{"symtally-engine-drives"};
    std::filesystem::path root = folder.path();
    platform::Drives drives;

    explicit EngineMachine(std::vector<platform::PrinterFault> faults = {}) : testHost(std::move(faults)) {
        for (char d : std::string("ABCD")) {
            std::filesystem::create_directories(root / std::string(1, d));
            drives.map(d, (root / std::string(1, d)).string());
        }
    }
    EngineState& e() { return *engine; }
    EngineTestHost& host() { return testHost; }
    std::string printed() const { return testHost.printed(); }
    // The latest progress text the engine reported.
    const std::string& progress() const { return testHost.lastProgress; }
    void putFile(char drive, const std::string& name, const std::string& bytes) {
        writeFile(root / std::string(1, drive) / name, bytes);
    }
    // Loads the word list from `fileBytes`, as TALLYWDS.DAT on drive A:.
    void loadWords(const std::string& fileBytes = deliveredWords()) {
        putFile('A', "TALLYWDS.DAT", fileBytes);
        platform::TextFileReader words;
        if (words.open(drives, 'A', "TALLYWDS.DAT") != platform::fileError::none) throw EngineStopped{53, place::openWords};
        readReservedWords(testHost, words, e().words);
    }
};

}  // namespace symtally::testing
