// The sorted reference table: adding a reference and emptying the table.
#include "symtally/engine/reference_table.h"

#include <algorithm>
#include <utility>

#include "symtally/engine/failures.h"
#include "symtally/engine/numbers.h"

namespace symtally {

std::string referenceCell(double lineNumber) {
    std::string cell = textOfNumber(lineNumber).substr(1);
    cell.resize(referenceCellWidth, ' ');
    return cell;
}

void clearTable(ReferenceTable& table) {
    for (int i = 0; i < table.symbolCount; ++i) table.entries[static_cast<std::size_t>(i)] = ReferenceEntry{};
    table.symbolCount = 0;
    table.referenceCount = 0;
}

int addReference(ReferenceTable& table, const std::string& key, double lineNumber) {
    if (table.referenceCount >= maxReferenceCells) return failure::tableFull;

    // Keys compare by their character codes, a shorter key that begins the
    // other first: exactly std::string's order. The entries are sorted, so a
    // binary search finds the same place as a walk from the first entry.
    auto first = table.entries.begin();
    auto last = first + table.symbolCount;
    auto at = std::lower_bound(first, last, key,
                               [](const ReferenceEntry& entry, const std::string& k) { return entry.key < k; });

    if (at != last && at->key == key) {
        at->references += referenceCell(lineNumber);
        ++table.referenceCount;
        return 0;
    }
    if (table.symbolCount >= maxReferenceKeys) return failure::tableFull;

    // Move the later entries up by one place and put the new one in the gap.
    std::move_backward(at, last, last + 1);
    at->key = key;
    at->references = referenceCell(lineNumber);
    ++table.symbolCount;
    ++table.referenceCount;
    return 0;
}

}  // namespace symtally
