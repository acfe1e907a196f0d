// The source scanner: reads a line-numbered BASIC program line by line and
// adds every symbol and every line reference of the requested range to the
// reference table.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_reader.h"

namespace symtally {

inline constexpr std::size_t maxSourceLine = 255;  // longer lines go on as the next line
inline constexpr int maxNameTail = 249;            // characters a name takes after its first

class SourceScanner {
public:
    // The reserved words of `e` must stay as they are while the scanner
    // lives: it finds them through an index of its own.
    SourceScanner(EngineHost& host, EngineState& e);

    // The line loop: reads `source` until it ends or a line lies beyond
    // the ending line; counts every line read in `linesRead`.
    void scan(ProgramReader& source, const std::string& beginningLineText,
              const std::string& endingLineText);

    // One line that lies in the range, from the character after its first
    // blank or tab (or from its first character when it has none). Used by
    // `scan`.
    void scanLine(const std::string& line, float lineNumber);
    // The same for the line already in `line_`, from 1-based position `b`
    // (its first blank or tab).
    void scanCurrentLine(std::size_t b);

    // Turns `pendingSymbol` into a reference key of the current line and
    // adds it to the table; line numbers are right-justified in 5 columns,
    // an "&" token is thrown away.
    void recordPending();

    // When set, every key added to the table is also appended here, in the
    // order of the scan: a trace for checking the scanner's decisions.
    std::vector<std::string>* recordedKeys = nullptr;

private:
    // What a reserved word makes the scanner do besides ending a symbol.
    // GOTO, GOSUB, THEN, ELSE and RESUME make line references of the
    // listing; RESTORE, RUN and RETURN name lines only the check judges.
    enum class WordRole : std::uint8_t { plain, data, rem, lineReference, checkedReference, erase };
    struct Candidate {
        std::string_view word;
        WordRole role = WordRole::plain;
        bool endsWithParenthesis = false;
    };

    void characterLoop();
    bool wordRule(char c);  // false: go on with the next line
    void nameRule(char c);
    bool reservedWord(const Candidate& word);
    bool afterOnError(std::size_t at) const;  // ON ERROR stands before `at`
    void recordTarget();
    void readRemainingLines(ProgramReader& source);

    EngineHost& host_;
    EngineState& e_;
    float lineNumber_ = 0;
    ReferenceCell cell_;  // the reference cell of `lineNumber_`
    std::string line_;
    std::size_t position_ = 0;  // from 1; 0 stands before the first character
    std::string pendingSymbol_;
    bool lineRefMode_ = false;
    std::string_view arrayMark_;  // empty or "("
    // The jump being read for the check: on after a reserved word that
    // names lines, through blanks, tabs and commas; its digits so far; and
    // whether a target 0 names no line (RESUME 0, ON ERROR GOTO 0).
    bool listing_ = true;  // off: the line is scanned for its jumps only
    bool targetMode_ = false;
    std::string targetDigits_;
    bool zeroNamesNoLine_ = false;

    // The reserved words that the search from `letterStart` can find at a
    // letter, in the order it tries them: for letter L (0 for A),
    // candidates_[candidatesFrom_[L]] up to candidatesFrom_[L + 1].
    std::array<Candidate, maxReservedWords + 1> candidates_{};
    std::array<std::int16_t, 27> candidatesFrom_{};
};

}  // namespace symtally
