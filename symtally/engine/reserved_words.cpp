// Loading the reserved-word list from TALLYWDS.DAT.
#include "symtally/engine/reserved_words.h"


namespace symtally {

ReservedWordList::ReservedWordList() {
    words.fill(wordListTerminator);
    letterStart.fill(1);  // an empty list: every letter starts at the terminator
}

const std::string& ReservedWordList::word(int number) const {
    if (number < 1 || number >= static_cast<int>(words.size())) return words.back();
    return words[static_cast<std::size_t>(number)];
}

namespace {

bool beginsWithCapital(const std::string& item) { return !item.empty() && item[0] >= 'A' && item[0] <= 'Z'; }

}  // namespace

void readReservedWords(EngineHost& host, platform::TextFileReader& file, ReservedWordList& list) {
    list = ReservedWordList();

    constexpr int unset = 0;
    std::array<int, 26> start{};
    start.fill(unset);

    int i = 1;
    for (;; ++i) {
        if (i > maxReservedWords) {
            // 200 items without the terminator: the list cannot be used.
            host.failure(wordListFault::noTerminator, place::readWords);
            break;
        }
        std::string item;
        int code = file.readItem(item);
        if (code != platform::fileError::none) {
            host.failure(code, place::readWords);
            break;
        }
        if (item == wordListTerminator) break;
        if (!beginsWithCapital(item)) {
            host.failure(wordListFault::badItem, place::readWords);
            break;
        }
        list.words[static_cast<std::size_t>(i)] = item;
        int letter = item[0] - 'A';
        if (start[static_cast<std::size_t>(letter)] == unset) start[static_cast<std::size_t>(letter)] = i;
    }
    // `i` is the number of the terminator: the start of every letter without
    // a word, and the first slot that every search ends at.
    if (i > maxReservedWords) i = maxReservedWords + 1;
    list.words[static_cast<std::size_t>(i)].assign(1, wordListTerminator[0]);
    for (std::size_t letter = 0; letter < start.size(); ++letter)
        list.letterStart[letter] = start[letter] == unset ? i : start[letter];
}

}  // namespace symtally
