// The sorted reference table: adding a reference and emptying the table.
#include "symtally/engine/reference_table.h"

#include <algorithm>
#include <utility>

#include "symtally/engine/failures.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

// Where a key's search starts among the slots: its bytes taken eight at a
// time, mixed by multiplication; the top bits of the product choose.
std::size_t hashOf(std::string_view key) {
    constexpr std::uint64_t mixer = 0x9E3779B97F4A7C15u;
    constexpr int slotBits = 12;
    static_assert(ReferenceTable::slotCount == std::size_t{1} << slotBits);
    std::uint64_t h = key.size();
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        word = (word << 8) | static_cast<unsigned char>(key[i]);
        if (i % 8 == 7) {
            h = (h ^ word) * mixer;
            word = 0;
        }
    }
    h = (h ^ word) * mixer;
    return static_cast<std::size_t>(h >> (64 - slotBits));
}

// Keys are short: compared here rather than by a call for every look-up.
bool sameKey(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Writes the 5 characters of a line's reference cell at `cell`.
void writeReferenceCell(char* cell, double lineNumber) {
    std::fill(cell, cell + referenceCellWidth, ' ');
    if (lineNumber >= 0 && lineNumber < 100000 && lineNumber == static_cast<double>(static_cast<long>(lineNumber))) {
        // A whole line number: its digits, then blanks up to 5.
        long n = static_cast<long>(lineNumber);
        int digits = n >= 10000 ? 5 : n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
        for (int i = digits - 1; i >= 0; --i, n /= 10) cell[i] = static_cast<char>('0' + n % 10);
        return;
    }
    const std::string text = textOfNumber(lineNumber).substr(1);
    text.copy(cell, std::min<std::size_t>(text.size(), referenceCellWidth));
}

int addReferenceCell(ReferenceTable& table, std::string_view key, std::string_view cell) {
    if (table.referenceCount >= maxReferenceCells) return failure::tableFull;

    // A key that is there already is found by its hash.
    std::size_t slot = hashOf(key);
    for (; table.slots[slot] != 0; slot = (slot + 1) & (ReferenceTable::slotCount - 1)) {
        ReferenceEntry& entry = table.store[static_cast<std::size_t>(table.slots[slot] - 1)];
        if (sameKey(entry.key, key)) {
            entry.references.append(cell);
            ++table.referenceCount;
            return 0;
        }
    }
    if (table.symbolCount >= maxReferenceKeys) return failure::tableFull;

    // A new key goes in its place in the order. Keys compare by their
    // character codes, a shorter key that begins the other first: exactly
    // std::string's order. The entries are sorted, so a binary search finds
    // the same place as a walk from the first entry.
    const auto number = static_cast<std::int16_t>(table.symbolCount);
    auto first = table.order.begin();
    auto last = first + table.symbolCount;
    auto at = std::lower_bound(first, last, key, [&table](std::int16_t n, std::string_view k) {
        return table.store[static_cast<std::size_t>(n)].key < k;
    });
    // Move the later numbers up by one place and put the new one in the gap.
    std::move_backward(at, last, last + 1);
    *at = number;
    ReferenceEntry& entry = table.store[static_cast<std::size_t>(number)];
    entry.key = key;
    entry.references.assign(cell);
    table.slots[slot] = static_cast<std::int16_t>(number + 1);
    ++table.symbolCount;
    ++table.referenceCount;
    return 0;
}

}  // namespace

ReferenceCell referenceCellOf(double lineNumber) {
    ReferenceCell cell;
    writeReferenceCell(cell.text.data(), lineNumber);
    return cell;
}

std::string referenceCell(double lineNumber) { return std::string(referenceCellOf(lineNumber).view()); }

void clearTable(ReferenceTable& table) {
    for (int i = 0; i < table.symbolCount; ++i) table.store[static_cast<std::size_t>(i)] = ReferenceEntry{};
    table.slots.fill(0);
    table.symbolCount = 0;
    table.referenceCount = 0;
}

int addReference(ReferenceTable& table, std::string_view key, double lineNumber) {
    char cell[referenceCellWidth];
    writeReferenceCell(cell, lineNumber);
    return addReferenceCell(table, key, std::string_view(cell, referenceCellWidth));
}

int addReference(ReferenceTable& table, std::string_view key, const ReferenceCell& cell) {
    return addReferenceCell(table, key, cell.view());
}

}  // namespace symtally
