// The reserved words of BASIC that the scanner must not record as symbols,
// read once per run from TALLYWDS.DAT.
#pragma once
#include <array>
#include <string>

#include "devices/text_file.h"
#include "symtally/engine/engine_host.h"

namespace symtally {

inline constexpr int maxReservedWords = 200;  // the terminator included
inline constexpr char wordListTerminator[] = "\\";

// Failures of a word list that was found but cannot be used; they go to the
// error trap at place::readWords.
namespace wordListFault {
inline constexpr int noTerminator = 62;  // the list ends before "\" (input past end)
inline constexpr int badItem = 5;        // an empty item, or one that does not begin with A to Z
}  // namespace wordListFault

struct ReservedWordList {
    // Words 1 to 200 in the order of the file; the word after the last real
    // one is the terminator "\". Slot 0 is not used; the last slot always
    // holds a terminator, so a search can never run past the table.
    std::array<std::string, maxReservedWords + 2> words{};
    // For the letters A to Z: the number of the first word that begins with
    // that letter, or of the terminator for a letter without a word.
    std::array<int, 26> letterStart{};

    ReservedWordList();
    const std::string& word(int number) const;
};

// Reads the list from the opened word file and fills `letterStart`; a list
// that cannot be used is reported to the host at place::readWords.
void readReservedWords(EngineHost& host, platform::TextFileReader& file, ReservedWordList& list);

}  // namespace symtally
