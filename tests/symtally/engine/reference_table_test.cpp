// The reference table: key order by character codes, reference cells, the
// counts, and what happens when it is full.
#include <gtest/gtest.h>

#include "devices/byte_file.h"
#include "symtally/engine/reference_table.h"
#include "symtally/engine/source_scanner.h"
#include "symtally/engine/program_reader.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

// Collects the keys of the first symbolCount entries in table order, so a test can compare the
// whole order at once.
std::vector<std::string> keysOf(const ReferenceTable& t) {
    std::vector<std::string> keys;
    for (int i = 0; i < t.symbolCount; ++i) keys.push_back(t.entry(i).key);
    return keys;
}

TEST(ReferenceTable, KeepsKeysInCharacterCodeOrder) {
    auto table = std::make_unique<ReferenceTable>();
    // Blanks (32) sort before digits and digits before letters, so right-justified line numbers
    // such as "   20" come before "  100"; after the bare "A" come the suffixes in code order: ! #
    // $ % ( and then 0.
    for (const char* key : {"AA", "A(", "A", "  100", "A0", "A$(", "A%", "A#", "A$", "A!", "   20", "B", "12345"})
        ASSERT_EQ(addReference(*table, key, 10), 0);
    EXPECT_EQ(keysOf(*table), (std::vector<std::string>{"   20", "  100", "12345", "A", "A!", "A#", "A$", "A$(",
                                                         "A%", "A(", "A0", "AA", "B"}));
    EXPECT_EQ(table->symbolCount, 13);
    EXPECT_EQ(table->referenceCount, 13);
}

TEST(ReferenceTable, AppendsCellsInTheOrderAdded) {
    auto table = std::make_unique<ReferenceTable>();
    // Each cell is five columns, the line number left-justified and padded with blanks; a number
    // longer than five characters keeps only its first five, so 123456 gives "12345".
    const std::pair<double, const char*> cells[] = {{100, "100  "}, {5, "5    "}, {65529, "65529"}, {100, "100  "},
                                                    {0, "0    "},   {10.5, "10.5 "}, {123456, "12345"}};
    std::string expected;
    for (auto [line, cell] : cells) {
        EXPECT_EQ(referenceCell(line), cell);
        ASSERT_EQ(addReference(*table, "X", line), 0);
        expected += cell;
    }
    EXPECT_EQ(table->entry(0).references, expected);
    EXPECT_EQ(table->symbolCount, 1);
    EXPECT_EQ(table->referenceCount, 7);

    clearTable(*table);
    EXPECT_EQ(table->symbolCount, 0);
    EXPECT_EQ(table->referenceCount, 0);
    ASSERT_EQ(addReference(*table, "Y", 1), 0);
    EXPECT_EQ(keysOf(*table), std::vector<std::string>{"Y"});
    EXPECT_EQ(table->entry(0).references, "1    ");
}

TEST(ReferenceTable, RefusesKey1500ButStillTakesReferencesOfKnownKeys) {
    auto table = std::make_unique<ReferenceTable>();
    for (int i = 0; i < maxReferenceKeys; ++i) ASSERT_EQ(addReference(*table, "K" + std::to_string(i), 1), 0);
    EXPECT_EQ(addReference(*table, "NEW", 2), failure::tableFull);
    // Once the table is full, a new key is refused wherever it would sort, even at the front; a
    // key already present still takes a reference.
    EXPECT_EQ(addReference(*table, "A", 2), failure::tableFull);  // would go in front
    EXPECT_EQ(table->symbolCount, maxReferenceKeys);
    EXPECT_EQ(addReference(*table, "K7", 3), 0);
    EXPECT_EQ(table->referenceCount, maxReferenceKeys + 1);
    // Keys compare by character, not by value, so "K999" sorts after "K1499" and is the last
    // entry.
    EXPECT_EQ(table->entry(maxReferenceKeys - 1).key, "K999");
}

TEST(ReferenceTable, BoundsTheReferenceCellsOfAllKeys) {
    auto table = std::make_unique<ReferenceTable>();
    // Alternating between two keys fills the cell limit, which counts the cells of all keys
    // together. After that, neither a known key nor a new one is taken. "A" sorts first and holds
    // half the cells, five characters each.
    for (long i = 0; i < maxReferenceCells; ++i) ASSERT_EQ(addReference(*table, i % 2 ? "A" : "B", 10), 0);
    EXPECT_EQ(addReference(*table, "A", 10), failure::tableFull);
    EXPECT_EQ(addReference(*table, "C", 10), failure::tableFull);
    EXPECT_EQ(table->referenceCount, maxReferenceCells);
    EXPECT_EQ(table->entry(0).references.size(), static_cast<std::size_t>(maxReferenceCells / 2 * 5));
}


// A program with more names than the table holds is a failure for the host
// at the 1,500th, instead of a listing that lacks some of them.
TEST(ReferenceTable, AScanThatOverflowsTheTableIsAFailureForTheHost) {
    EngineMachine m;
    m.loadWords();
    std::string source;
    for (int line = 1; line <= 151; ++line) {
        source += std::to_string(line) + " ";
        for (int k = 0; k < 10; ++k) source += "V" + std::to_string(line * 10 + k) + "=0:";
        source += "\r\n";
    }
    m.putFile('A', "BIG.BAS", source);
    platform::ByteFileReader file;
    ASSERT_EQ(file.open(m.drives, 'A', "BIG.BAS"), 0);
    ProgramReader program(file);
    // 151 lines of ten new names make 1,510 keys. The test host ends the step on any failure other
    // than a form feed timeout, so the scan throws at the first key the table refuses.
    EXPECT_THROW(SourceScanner(m.host(), m.e()).scan(program, "0", "65529"), EngineStopped);
    EXPECT_EQ(m.e().table.symbolCount, maxReferenceKeys);
    ASSERT_EQ(m.host().failures.size(), 1u);
    EXPECT_EQ(m.host().failures[0], std::make_pair(failure::tableFull, place::addReference));
}

}  // namespace
}  // namespace symtally::testing
