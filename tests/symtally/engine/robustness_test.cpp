// Input that is no BASIC at all and word lists of random bytes: the scanner
// and the loader must get through without a crash or a read outside their
// tables (run under the sanitizers), ending at worst in a failure for the host.
#include <gtest/gtest.h>

#include <random>

#include "devices/byte_file.h"
#include "symtally/engine/source_scanner.h"
#include "tests/symtally/engine/engine_machine.h"

namespace symtally::testing {
namespace {

std::string randomBytes(std::mt19937& rng, std::size_t size, const std::string& alphabet = {}) {
    std::string bytes(size, '\0');
    std::uniform_int_distribution<int> any(0, 255);
    for (char& b : bytes) {
        int r = any(rng);
        b = alphabet.empty() ? static_cast<char>(r) : alphabet[static_cast<std::size_t>(r) % alphabet.size()];
    }
    return bytes;
}

// Scans `source` over the whole line range; returns false when the program
// was ended (a failure the host did not let it go on from).
bool scanAll(EngineMachine& m, const std::string& source) {
    m.putFile('A', "X.BAS", source);
    platform::ByteFileReader file;
    EXPECT_EQ(file.open(m.drives, 'A', "X.BAS"), 0);
    ProgramReader program(file);
    clearTable(m.e().table);
    m.e().linesRead = 0;
    try {
        SourceScanner(m.host(), m.e()).scan(program, "-99999", "1E30");
    } catch (const EngineStopped&) {
        return false;
    }
    return true;
}

TEST(Robustness, ScannerSurvivesSourcesThatAreNotBasic) {
    EngineMachine m;
    m.loadWords();
    // Text that looks a little like BASIC, and plain noise.
    const std::string basicish = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ$!%#&\"'\\(),:;=+-*/<>.\r\n\x1a";
    std::mt19937 rng(1983);
    for (int round = 0; round < 150; ++round) {
        std::size_t size = std::uniform_int_distribution<std::size_t>(0, 3000)(rng);
        std::string source = randomBytes(rng, size, round % 2 ? basicish : "");
        scanAll(m, source);
        const ReferenceTable& t = m.e().table;
        ASSERT_LE(t.symbolCount, maxReferenceKeys);
        for (int i = 1; i < t.symbolCount; ++i)
            ASSERT_LT(t.entry(i - 1).key, t.entry(i).key);
    }
    // One line of 10,000 characters without a line number; a name that
    // runs on for thousands of capitals.
    EXPECT_TRUE(scanAll(m, std::string(10000, 'Q') + "\r\n"));
    EXPECT_EQ(m.e().linesRead, 40);  // read 255 characters at a time
    // A name takes 250 characters at a time and goes on after them; the
    // last, shorter piece of the line makes a second key.
    ASSERT_EQ(m.e().table.symbolCount, 2);
    EXPECT_EQ(m.e().table.entry(0).key, std::string(10000 - 39 * 255, 'Q'));
    EXPECT_EQ(m.e().table.entry(1).key, std::string(255, 'Q'));
    EXPECT_TRUE(scanAll(m, "10 GOTO " + std::string(9000, '9') + "\r\n"));
    // Bytes above 127 and control characters end names like any other sign.
    EXPECT_TRUE(scanAll(m, "10 A\x80" "B\x01" "C\xff=1\r\n"));
    EXPECT_EQ(m.e().table.symbolCount, 3);
}

TEST(Robustness, WordListLoaderSurvivesRandomFiles) {
    std::mt19937 rng(1981);
    const std::string wordish = "ABCDEFGHIJKLMNOPQRSTUVWXYZ$(,\\\"\r\n \x1a";
    int loaded = 0;
    for (int round = 0; round < 80; ++round) {
        EngineMachine m;
        std::size_t size = std::uniform_int_distribution<std::size_t>(0, 1500)(rng);
        try {
            m.loadWords(randomBytes(rng, size, round % 2 ? wordish : ""));
            ++loaded;
        } catch (const EngineStopped& stop) {
            EXPECT_EQ(stop.place, place::readWords);
            continue;
        }
        // A list that loaded keeps every search inside the table.
        const ReservedWordList& list = m.e().words;
        for (int start : list.letterStart) {
            ASSERT_GE(start, 1);
            ASSERT_LE(start, maxReservedWords + 1);
        }
        EXPECT_TRUE(scanAll(m, "10 IF A THEN GOTO 20 ELSE PRINT B$(1):DATA 1,2\r\n"));
    }
    SUCCEED() << loaded << " random lists loaded";
}

}  // namespace
}  // namespace symtally::testing
