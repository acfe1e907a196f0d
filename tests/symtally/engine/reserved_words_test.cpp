// The reserved-word list: the rules the delivered TALLYWDS.DAT must keep,
// loading with letterStart, word lists that cannot be used, and the drive
// search for the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "symtally/engine/reserved_words.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

std::vector<std::string> itemsOf(std::string bytes) {
    if (auto eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
    std::vector<std::string> items;
    std::string item;
    for (char c : bytes) {
        if (c == ',' || c == '\n') {
            items.push_back(item);
            item.clear();
        } else if (c != '\r') {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

bool isWordText(const std::string& w) {
    if (w.empty() || w[0] < 'A' || w[0] > 'Z') return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || (c == '(' && i + 1 == w.size());
        if (!ok) return false;
    }
    return true;
}

TEST(DeliveredWordFile, KeepsEveryRuleTheScannerReliesOn) {
    const std::string bytes = deliveredWords();
    // DOS text: CR LF line ends only, no empty line.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);

    const auto items = itemsOf(bytes);
    ASSERT_FALSE(items.empty());
    EXPECT_LE(items.size(), 200u);
    EXPECT_EQ(items.back(), "\\");
    const std::vector<std::string> words(items.begin(), items.end() - 1);

    std::set<std::string> seen;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        EXPECT_TRUE(isWordText(w)) << "item " << i + 1 << ": '" << w << "'";
        EXPECT_TRUE(seen.insert(w).second) << w << " twice";
        if (i > 0) {
            EXPECT_LE(words[i - 1][0], w[0]) << w << " stands outside its letter";
        }
    }
    // A word that begins with another word of the list stands before it.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            EXPECT_FALSE(words[j].size() > words[i].size() && words[j].starts_with(words[i]))
                << words[j] << " must stand before " << words[i];
    for (const char* needed : {"DATA", "REM", "GOTO", "GOSUB", "THEN", "ELSE", "RESUME", "ERASE"})
        EXPECT_TRUE(seen.count(needed)) << needed << " missing";
    // Functions are written with their parenthesis; the operators are words.
    for (const char* w : {"CHR$(", "MID$(", "INSTR(", "AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD"})
        EXPECT_TRUE(seen.count(w)) << w << " missing";
    // FN must not be a word: FNA( is the name of a user function.
    EXPECT_FALSE(seen.count("FN"));

    // Loaded, every letter starts at its first word or at the terminator.
    EngineMachine m;
    m.loadWords(bytes);
    const ReservedWordList& list = m.e().words;
    const int terminator = static_cast<int>(words.size()) + 1;
    EXPECT_EQ(list.word(terminator), "\\");
    for (int letter = 0; letter < 26; ++letter) {
        char c = static_cast<char>('A' + letter);
        auto first = std::find_if(words.begin(), words.end(), [c](const std::string& w) { return w[0] == c; });
        int expected = first == words.end() ? terminator : static_cast<int>(first - words.begin()) + 1;
        EXPECT_EQ(list.letterStart[static_cast<std::size_t>(letter)], expected) << c;
    }
}

TEST(LoadReservedWords, SetsLetterStartFromTheFile) {
    struct Case {
        std::string file;
        std::vector<std::pair<char, int>> starts;
        std::vector<std::pair<int, std::string>> words;
    };
    const Case cases[] = {
        // A list that is only the terminator: every letter starts there.
        {"\\\r\n", {{'A', 1}, {'M', 1}, {'Z', 1}}, {{1, "\\"}}},
        // A letter without words starts at the terminator.
        {"AND,ASC(\r\nOR\r\n\\\r\n\x1a", {{'A', 1}, {'B', 4}, {'O', 3}, {'Q', 4}, {'Z', 4}}, {{2, "ASC("}, {4, "\\"}}},
        // Quoted items may hold commas; blanks before an item are skipped.
        {"\"A,B\",  GOTO\r\n\\", {{'A', 1}, {'G', 2}, {'H', 3}}, {{1, "A,B"}, {2, "GOTO"}}},
        // 199 words and the terminator as item 200.
        {[] {
             std::string f;
             for (int i = 0; i < 199; ++i) f += "W" + std::to_string(i) + "\r\n";
             return f + "\\";
         }(),
         {{'W', 1}, {'X', 200}, {'A', 200}},
         {{199, "W198"}, {200, "\\"}}},
    };
    for (const Case& c : cases) {
        EngineMachine m;
        m.loadWords(c.file);
        for (auto [letter, start] : c.starts)
            EXPECT_EQ(m.e().words.letterStart[static_cast<std::size_t>(letter - 'A')], start) << c.file << " " << letter;
        for (const auto& [number, word] : c.words) EXPECT_EQ(m.e().words.word(number), word) << c.file;
    }
}




// A list that cannot be used is a failure of the reading of the words
// (place 5), which the host decides; the engine goes no further.
TEST(LoadReservedWords, AnUnusableListIsAFailureForTheHost) {
    std::string twoHundred;
    for (int i = 0; i < 200; ++i) twoHundred += "W" + std::to_string(i) + ",";
    const std::pair<std::string, int> cases[] = {
        {"AND,OR\r\n", 62},          // ends before its terminator
        {"AND\x1aOR,\\", 62},        // Ctrl-Z ends the file early
        {"", 62},                    // an empty file
        {twoHundred + "\\", 62},     // 200 words, no terminator among them
        {"AND,,OR,\\", 5},           // an empty item
        {"AND\r\n\r\nOR\r\n\\", 5},  // an empty line is an empty item
        {"AND,or,\\", 5},            // not in capitals
        {"AND,?,\\", 5},             // not a letter at all
    };
    for (const auto& [file, code] : cases) {
        EngineMachine m;
        EXPECT_THROW(m.loadWords(file), EngineStopped) << file;
        ASSERT_EQ(m.host().failures.size(), 1u) << file;
        EXPECT_EQ(m.host().failures[0], std::make_pair(code, place::readWords)) << file;
    }
}

}  // namespace
}  // namespace symtally::testing
