// A SYMTALLY test machine with the engine's own state beside it and the
// program-wide fields that start-up and the title sequence would have set.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "symtally/engine/engine_state.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"
#include "tests/symtally/support/test_machine.h"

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

struct EngineMachine : TestMachine {
    std::unique_ptr<EngineState> engine = std::make_unique<EngineState>();
    ScreenEngineHost screenHost{s()};

    explicit EngineMachine(std::vector<platform::PrinterFault> faults = {}) : TestMachine(std::move(faults)) {
        s().st.programTitle = "Cross Reference";
        s().st.todayDate = "12/05/83";
        s().st.formFeedText = "\f";
        s().st.notFoundText = " File not Found on Drive A B C or D";
    }
    EngineState& e() { return *engine; }
    // The engine's host as the interactive program gives it.
    EngineHost& host() { return screenHost; }
    void loadWords(const std::string& fileBytes = deliveredWords(), char drive = 'A') {
        putFile(drive, "TALLYWDS.DAT", fileBytes);
        LoadReservedWords(s(), e().words);
    }
};

}  // namespace symtally::testing
