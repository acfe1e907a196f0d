// The reference table of one source program: every reference key the
// scanner records, in ascending order of character codes, each with the
// line numbers that use it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace symtally {

inline constexpr int maxReferenceKeys = 1499;
inline constexpr int referenceCellWidth = 5;
// Bound on the reference cells of all keys together (5 bytes each), so that
// a pathological source cannot take the host's memory.
inline constexpr long maxReferenceCells = 1'000'000;

struct ReferenceEntry {
    std::string key;         // a name such as A$( , or a line number right-justified in 5
    std::string references;  // its reference cells, 5 characters each, in the order added
};

struct ReferenceTable {
    int symbolCount = 0;      // keys created since the table was cleared
    long referenceCount = 0;  // references added since the table was cleared

    // Entry `i` (0 to symbolCount - 1) in ascending order of the keys.
    const ReferenceEntry& entry(int i) const { return store[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]; }

    // The entries in the order their keys arrived; `order` lists their
    // numbers sorted by key, and a new key shifts the later numbers up by
    // one place, so the entries themselves never move.
    std::array<ReferenceEntry, maxReferenceKeys> store{};
    std::array<std::int16_t, maxReferenceKeys> order{};
    // Where each key is stored, found by a hash of the key: the entry's
    // number plus 1, or 0 for an empty slot.
    static constexpr std::size_t slotCount = 4096;  // a power of 2 above 2 x 1,499
    std::array<std::int16_t, slotCount> slots{};
};

// The reference cell of a line: its number without the sign blank,
// left-justified in 5 characters (cut to 5). The scanner makes it once for
// each line and adds every reference of the line with it.
struct ReferenceCell {
    std::array<char, referenceCellWidth> text{};
    std::string_view view() const { return {text.data(), text.size()}; }
};
ReferenceCell referenceCellOf(double lineNumber);
// The same as a text.
std::string referenceCell(double lineNumber);

// Empties every entry; both counts become 0.
void clearTable(ReferenceTable& table);

// Adds one reference of `key` in line `lineNumber`: a new key goes in its
// place in the order, an existing one gets the cell appended. Returns 0, or
// failure::tableFull when a new key finds all 1,499 places taken or the
// reference cells would exceed their bound (the table is left unchanged).
int addReference(ReferenceTable& table, std::string_view key, double lineNumber);
// The same with the line's reference cell already made.
int addReference(ReferenceTable& table, std::string_view key, const ReferenceCell& cell);

}  // namespace symtally
