// The source scanner: reads a line-numbered BASIC program line by line and
// adds every symbol and every line reference of the requested range to the
// reference table.
#pragma once
#include <string>
#include <vector>

#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_reader.h"

namespace symtally {

inline constexpr std::size_t maxSourceLine = 255;  // longer lines go on as the next line
inline constexpr int maxNameTail = 249;            // characters a name takes after its first

class SourceScanner {
public:
    SourceScanner(EngineHost& host, EngineState& e) : host_(host), e_(e) {}

    // The line loop: reads `source` until it ends or a line lies beyond
    // the ending line; counts every line read in `linesRead`.
    void scan(ProgramReader& source, const std::string& beginningLineText,
              const std::string& endingLineText);

    // One line that lies in the range, from the character after its first
    // blank (or from its first character when it has none). Used by `scan`.
    void scanLine(const std::string& line, float lineNumber);
    // The same for the line already in `line_`, from 1-based position `b`
    // (its first blank).
    void scanCurrentLine(std::size_t b);

    // Turns `pendingSymbol` into a reference key of the current line and
    // adds it to the table; line numbers are right-justified in 5 columns,
    // an "&" token is thrown away.
    void recordPending();

    // When set, every key added to the table is also appended here, in the
    // order of the scan: a trace for checking the scanner's decisions.
    std::vector<std::string>* recordedKeys = nullptr;

private:
    void characterLoop();
    bool wordRule(char c);  // false: go on with the next line
    void nameRule(char c);
    bool reservedWord(const std::string& word);

    EngineHost& host_;
    EngineState& e_;
    float lineNumber_ = 0;
    std::string line_;
    std::size_t position_ = 0;  // from 1; 0 stands before the first character
    std::string pendingSymbol_;
    bool lineRefMode_ = false;
    std::string arrayMark_;
};

}  // namespace symtally
