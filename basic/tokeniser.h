// Turning a line of BASIC text into the stored form that BASIC keeps in
// memory and writes to a program saved in the binary form (the forms are
// described in basic/tokenized_program.h).
//
// The tokeniser decides which numbers of a line are line numbers (stored as
// line-number tokens 0Eh): a number in a place where BASIC expects one
// after GOTO, GOSUB, THEN, ELSE, RESTORE, RESUME, RUN, RETURN, ERL, LIST,
// LLIST, DELETE, EDIT, AUTO or RENUM, and after any further comma, operator
// or bracket of the same run (the lists of ON ... GOTO, DELETE 10-20,
// ERL = 100). Renumbering changes exactly these, and the spans of text that
// they were read from tell where.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

// A line number that a line refers to, and where its text stands in the
// line: its first digit and the length up to its last digit (BASIC allows
// blanks between the digits).
struct LineReference {
    std::size_t at = 0;
    std::size_t length = 0;
    unsigned number = 0;
};

// A GOTO or GOSUB that no line number follows (GOTO X): where it stands.
struct UnnumberedJump {
    std::size_t at = 0;
    bool gosub = false;
};

struct TokenizedLine {
    bool numbered = false;       // the line begins with a line number
    unsigned number = 0;         // that number
    std::size_t numberAt = 0;    // where its text stands
    std::size_t numberLength = 0;
    std::string tokens;          // the stored form after the number, without the end byte 00h
    std::vector<LineReference> references;
    std::vector<UnnumberedJump> unnumberedJumps;
};

// Tokenises one line of text (without its line end). Everything after a
// CR or a byte 00h is ignored, as BASIC ignores it. A line without a line
// number is tokenised all the same (numbered stays false).
TokenizedLine tokenizeLine(std::string_view line);

// The stored form of a whole numbered program in the binary form: the mark
// FFh, then each line (link word, line-number word, tokens, 00h) and the
// end mark 0000h. The links point where the lines would stand in memory
// with the program beginning at `loadAddress`. Lines are taken in the order
// given; lines without a number and blank lines are left out.
std::string tokenizeProgram(std::string_view text, unsigned loadAddress = 0x126E);

}  // namespace basic
