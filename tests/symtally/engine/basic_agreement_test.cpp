// The invariant of reading a program: random programs, as a user might type
// them, list exactly as the binary form that BASIC (pcbasic --convert=B)
// saves of them, and the check finds exactly the jumps that BASIC stores
// as line-number tokens to a line the program does not have. pcbasic is
// the judge; without it the test is skipped.
//
// A few programs run in the suite; SYMTALLY_BASIC_PROGRAMS=N (and
// SYMTALLY_BASIC_SEED=S) run more, as scripts/basic-agreement.sh does.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/byte_file.h"
#include "devices/drives.h"
#include "devices/text_file.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/source_scanner.h"
#include "tests/support/run_program.h"
#include "tests/symtally/engine/engine_test_host.h"

namespace symtally::testing {
namespace {

// ---- The generator ----------------------------------------------------------

class ProgramGenerator {
public:
    // A fixed seed gives the same sequence of programs every time, so a disagreement can be
    // reproduced from the seed and program number in the failure message.
    explicit ProgramGenerator(unsigned seed) : rng_(seed) {}

    // A program of text lines with CR LF line ends.
    std::string program() {
        // `lines_` is refilled before any statement is generated, because `target()` draws from
        // it.
        lines_.clear();
        const int count = pick(5, 40);
        // Line numbers start at 0 to 20 and each rises by 1 to 40, so they strictly increase. With
        // at most 40 lines, the highest is 20 + 39 × 40 = 1580.
        for (int n = 0, number = pick(0, 20); n < count; ++n, number += pick(1, 40)) lines_.push_back(number);
        std::string text;
        for (int number : lines_) {
            // Repeated entries give a single blank more weight than tabs or double blanks between
            // the number and the first statement.
            static const char* const separators[] = {" ", " ", " ", "\t", "  ", " \t", "\t\t"};
            std::string line = std::to_string(number) + separators[pick(0, 6)];
            const int statements = pick(1, 4);
            for (int s = 0; s < statements; ++s) {
                // `pick(0, 3)` is zero one time in four, so three separators in four are a bare
                // colon.
                if (s > 0) line += pick(0, 3) ? ":" : " : ";
                if (!statement(line)) break;  // a remark ends the line
            }
            text += line + "\r\n";
        }
        return text;
    }

private:
    // Both bounds are inclusive, so `pick(0, 6)` gives any of seven values.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // A keyword as a user may type it: in capitals, small letters or mixed.
    std::string typed(std::string word) {
        // 0 keeps the word in capitals, 1 makes every letter small, and 2 tosses a coin for each
        // letter.
        const int how = pick(0, 2);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const bool small = how == 1 || (how == 2 && chance(50));
            if (small && word[i] >= 'A' && word[i] <= 'Z') word[i] = static_cast<char>(word[i] - 'A' + 'a');
        }
        return word;
    }

    std::string name() {
        // Names that begin with keywords or hold them, and plain ones.
        static const char* const names[] = {"A", "X", "Y1", "TOTAL", "REMAINING", "REMARK", "REMS", "FORM",
                                            "TOP", "DATAX", "GOTOX", "ORDER", "IFFY", "THENCE", "ELSEWHERE",
                                            "RESTORED", "RUNNER", "RETURNS", "ONE", "GO", "USRX", "COUNT.2"};
        static const char* const suffixes[] = {"", "", "", "$", "%", "!", "#"};
        // The indexes 0 to 21 cover all 22 names, and 0 to 6 cover all seven suffixes; three empty
        // suffixes make a plain name the most likely.
        return typed(names[pick(0, 21)]) + suffixes[pick(0, 6)];
    }

    std::string literal() {
        static const char* const texts[] = {"hello", "GOTO 5", "a:b", "rem x", "Data 1,2", "x' y", ""};
        return "\"" + std::string(texts[pick(0, 6)]) + "\"";
    }

    std::string value() {
        switch (pick(0, 6)) {
        case 0: return std::to_string(pick(0, 32767));
        case 1: return std::to_string(pick(0, 99)) + "." + std::to_string(pick(1, 9));
        case 2: return typed("&H") + "1F";
        case 3: return literal();
        case 4: return typed("USR") + std::to_string(pick(0, 9)) + "(" + name() + ")";
        case 5: return typed("FNA") + "(" + name() + ")";
        default: return name();
        }
    }

    std::string expression() {
        std::string e = value();
        while (chance(40)) e += std::string(pick(0, 1) ? "+" : " * ") + value();
        return e;
    }

    // A jump target: mostly a line of the program, else any line number
    // (most are missing), or 0.
    std::string target() {
        // Overall a target is 0 one time in ten, a line of the program 0.9 × 0.65 = 58.5% of the
        // time, and otherwise any number from 1 to 65529.
        if (chance(10)) return "0";
        // `lines_` is never empty here, since `program()` makes at least 5 lines.
        if (chance(65)) return std::to_string(lines_[static_cast<std::size_t>(pick(0, static_cast<int>(lines_.size()) - 1))]);
        return std::to_string(pick(1, 65529));
    }

    std::string jump() {
        // Spaced spellings are included, with one or two blanks between the words.
        static const char* const words[] = {"GOTO", "GOSUB", "GO TO", "GO SUB", "GO  TO"};
        return typed(words[pick(0, 4)]) + " " + target();
    }

    // Appends one statement; false when it is a remark that ends the line.
    bool statement(std::string& line) {
        // Cases 0 to 14 are listed, and the default takes 15, so every value has a statement.
        switch (pick(0, 15)) {
        case 0: line += name() + "=" + expression(); break;
        case 1: line += typed("PRINT") + " " + expression() + ";" + expression(); break;
        case 2: line += jump(); break;
        case 3:
            line += typed("IF") + " " + name() + ">" + value() + " " + typed("THEN") + " " + target();
            if (chance(50)) line += " " + typed("ELSE") + " " + target();
            break;
        case 4: line += typed("IF") + " " + name() + " " + typed("GOTO") + " " + target(); break;
        case 5: {
            line += typed("ON") + " " + name() + " " + typed(chance(50) ? "GOTO" : "GOSUB") + " " + target();
            for (int k = pick(0, 3); k > 0; --k) line += std::string(chance(50) ? "," : ", ") + target();
            break;
        }
        case 6: {
            static const char* const words[] = {"RESTORE", "RUN", "RETURN", "RESUME"};
            line += typed(words[pick(0, 3)]);
            if (chance(70)) line += " " + target();
            break;
        }
        // Half the time the target is a literal 0, which the judge does not count as a jump.
        case 7: line += typed("ON ERROR GOTO") + " " + (chance(50) ? "0" : target()); break;
        case 8: line += typed("RESUME") + " " + (chance(50) ? typed("NEXT") : "0"); break;
        // Either way, BASIC treats the rest of the line as remark text. A true return lets later
        // statements be appended inside the remark, so a jump-like word after REM must not be read
        // as a jump.
        case 9: line += typed("REM") + (chance(50) ? " goto 10 Remaining" : "ARK"); return chance(50) ? false : true;
        case 10: line += "'" + std::string(chance(50) ? " go to 20 total" : "x=1"); return false;
        case 11: {
            line += typed("DATA") + " " + typed("abc") + "," + literal() + "," + std::to_string(pick(0, 9));
            break;
        }
        case 12: line += typed("DIM") + " " + name() + "(" + std::to_string(pick(1, 20)) + ")"; break;
        case 13: line += typed("ERASE") + " " + name() + "," + name(); break;
        case 14: line += typed("DEF FNA") + "(" + name() + ")=" + expression(); break;
        default: line += typed("FOR") + " I=1 " + typed("TO") + " " + value() + ":" + typed("NEXT") + " I"; break;
        }
        return true;
    }

    std::mt19937 rng_;
    std::vector<int> lines_;
};

// ---- The judge --------------------------------------------------------------

using Jumps = std::vector<std::pair<long, long>>;  // target, the line that names it

// The jumps of a program in BASIC's binary form to lines it does not have:
// every line-number token (0Eh) but 0 after RESUME and ON ERROR GOTO.
Jumps missingJumpsOfBinaryForm(const std::string& bytes) {
    // Reads the bytes unsigned, so token values at 0x80 and above compare as written.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::set<long> lines;
    Jumps jumps;
    // Starts past the first byte. Each line begins with two bytes that end the program when both
    // are zero, then two line-number bytes, then tokens up to a zero byte.
    std::size_t p = 1;
    while (p + 4 <= n && !(b[p] == 0 && b[p + 1] == 0)) {
        // The number is stored low byte first: the bytes 0x2C 0x01 give 0x2C | 0x01 << 8 = 300.
        const long number = b[p + 2] | (b[p + 3] << 8);
        lines.insert(number);
        std::size_t q = p + 4;
        // Holds the last three non-blank bytes seen, so a 0 target can be checked against the
        // bytes that came just before it.
        unsigned char last[3] = {0, 0, 0};  // the last bytes other than blanks, the latest first
        auto took = [&](unsigned char c) {
            last[2] = last[1];
            last[1] = last[0];
            last[0] = c;
        };
        while (q < n && b[q] != 0) {
            const unsigned char c = b[q];
            // A string literal is skipped to its closing quote, or to the line's zero byte when it
            // is left open. Its contents are never read as tokens.
            if (c == '"') {
                for (++q; q < n && b[q] != 0 && b[q] != '"'; ++q) {}
                if (q < n && b[q] == '"') ++q;
                took('"');
            } else if (c == 0x8F || c == 0xD9) {  // REM, ': the rest of the line
                while (q < n && b[q] != 0) ++q;
            } else if (c == 0x84) {  // DATA: to a colon outside a string literal
                // A quote flips `quoted`, so a colon inside a literal does not end the DATA. The
                // ending colon is left for the next pass of the loop.
                bool quoted = false;
                for (++q; q < n && b[q] != 0 && (quoted || b[q] != ':'); ++q)
                    if (b[q] == '"') quoted = !quoted;
            } else if (c == 0x0E) {
                // The target is two bytes, low byte first, right after the token. `q += 3` steps
                // over the token and both bytes.
                const long target = b[q + 1] | (b[q + 2] << 8);
                // Target 0 is dropped only when the last byte, or the last three bytes (latest
                // first), match the fixed values given. Any other 0 counts as a jump to a missing
                // line.
                const bool namesNoLine =
                    target == 0 && (last[0] == 0xA8 || (last[0] == 0x89 && last[1] == 0xA7 && last[2] == 0x95));
                if (!namesNoLine) jumps.emplace_back(target, number);
                q += 3;
                took(c);
            } else {
                std::size_t length = 1;
                // These tokens carry operands of fixed size. Skipping the whole length keeps
                // operand bytes from being mistaken for tokens or entering `last`.
                if (c == 0x0B || c == 0x0C || c == 0x0D || c == 0x1C) length = 3;
                else if (c == 0x0F) length = 2;
                else if (c == 0x1D) length = 5;
                else if (c == 0x1F) length = 9;
                else if (c >= 0xFD) length = 2;
                // Blanks are left out of `last`, so spaces between a keyword and its 0 do not
                // break the match.
                if (c != ' ') took(c);
                q += length;
            }
        }
        // Moves past the line's zero byte, to where the next line begins.
        p = q + 1;
    }
    Jumps missing;
    for (const auto& jump : jumps)
        if (jump.first > highestLineNumber || lines.count(jump.first) == 0) missing.push_back(jump);
    // Sorting by target, then by line, puts the list in the same order as `readProgram`'s, so the
    // two compare equal with `==`.
    std::sort(missing.begin(), missing.end());
    return missing;
}

// ---- SYMTALLY's reading -----------------------------------------------------

struct Reading {
    // Each pair is a symbol's key and its reference cells, in the order the table holds them.
    std::vector<std::pair<std::string, std::string>> table;  // key, reference cells
    long linesRead = 0;
    Jumps missing;
};

Reading readProgram(EngineTestHost& host, const std::string& path) {
    // A fresh engine state for each reading keeps the text and binary readings from sharing
    // symbols or jumps.
    auto e = std::make_unique<EngineState>();
    platform::Drives drives;
    // Drive A: is mapped to the folder of the delivered word file, so TALLYWDS.DAT opens from
    // there.
    drives.map('A', std::filesystem::path(DELIVERED_WORDS_FILE).parent_path().string());
    platform::TextFileReader words;
    EXPECT_EQ(words.open(drives, 'A', "TALLYWDS.DAT"), 0);
    readReservedWords(host, words, e->words);
    // With `checkJumps` set, the scanner records jumps, which the loop below filters through
    // `scanned.missing`.
    e->checkJumps = true;
    platform::ByteFileReader file;
    EXPECT_EQ(file.openPath(path), 0) << path;
    ProgramReader source(file);
    // Scans the whole program: the range is passed as the texts "0    " and "65529".
    SourceScanner(host, *e).scan(source, "0    ", "65529");
    Reading r;
    // Copied in table order, so agreement needs the same keys in the same order, not just the same
    // set.
    for (int i = 0; i < e->table.symbolCount; ++i) r.table.emplace_back(e->table.entry(i).key, e->table.entry(i).references);
    r.linesRead = e->linesRead;
    for (const JumpReference& jump : e->scanned.jumps)
        if (e->scanned.missing(jump.target)) r.missing.emplace_back(jump.target, static_cast<long>(jump.line));
    std::sort(r.missing.begin(), r.missing.end());
    return r;
}

std::string textOf(const Jumps& jumps) {
    std::string text;
    for (const auto& [target, line] : jumps) text += " " + std::to_string(target) + "<-" + std::to_string(line);
    return text;
}

// What a disagreement is: the keys listed differently, the jumps judged
// differently.
std::string differences(const Reading& text, const Reading& binary, const Jumps& judged) {
    std::string out;
    std::vector<std::pair<std::string, std::string>> onlyText, onlyBinary;
    // Lists the entries found in one reading and not the other; these lines are only for the
    // failure message.
    std::set_difference(text.table.begin(), text.table.end(), binary.table.begin(), binary.table.end(),
                        std::back_inserter(onlyText));
    std::set_difference(binary.table.begin(), binary.table.end(), text.table.begin(), text.table.end(),
                        std::back_inserter(onlyBinary));
    for (const auto& [key, cells] : onlyText) out += "text only: [" + key + "] " + cells + "\n";
    for (const auto& [key, cells] : onlyBinary) out += "binary only: [" + key + "] " + cells + "\n";
    if (text.linesRead != binary.linesRead) out += "lines read differ\n";
    if (text.missing != judged) out += "text check:" + textOf(text.missing) + "\n";
    if (binary.missing != judged) out += "binary check:" + textOf(binary.missing) + "\n";
    // The judge's list is printed only when one of the checks differs from it.
    if (text.missing != judged || binary.missing != judged) out += "judge:" + textOf(judged) + "\n";
    return out;
}

long fromEnvironment(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives the default; otherwise the value is read as a base-10
    // number.
    return value && *value ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST(BasicAgreement, ATextProgramListsAsItsBinaryFormAndTheCheckFindsBasicsJumps) {
    // pcbasic is the judge, so without it nothing can be compared and the test is skipped.
    if (test_support::runCommand("command -v pcbasic >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "pcbasic is not installed";
    // Runs 10 programs from seed 1983 unless the environment variables ask for others.
    const long programs = fromEnvironment("SYMTALLY_BASIC_PROGRAMS", 10);
    const auto seed = static_cast<unsigned>(fromEnvironment("SYMTALLY_BASIC_SEED", 1983));
    ProgramGenerator generate(seed);
    EngineTestHost host;
    int disagreements = 0;
    // Stops after five disagreements, so one fault does not flood the output with failures.
    for (long k = 0; k < programs && disagreements < 5; ++k) {
        const std::string text = generate.program();
        const std::string textPath = host.putFile("PROG.BAS", text);
        // Replaces the last four characters of the text file's path with ".BIN", so both forms sit
        // side by side.
        const std::string binaryPath = textPath.substr(0, textPath.size() - 4) + ".BIN";
        // The conversion may take up to 120 seconds; a failed or timed-out conversion stops the
        // test.
        ASSERT_EQ(test_support::runCommand("timeout 120 pcbasic --convert=B '" + textPath + "' '" + binaryPath +
                                           "' >/dev/null 2>&1")
                      .status,
                  0);
        const Reading asText = readProgram(host, textPath);
        const Reading asBinary = readProgram(host, binaryPath);
        const Jumps judged = missingJumpsOfBinaryForm(readFile(binaryPath));
        // Passes only when both readings list the same table and the same number of lines, and
        // both checks find exactly the jumps the judge finds.
        const bool agree = asText.table == asBinary.table && asText.linesRead == asBinary.linesRead &&
                           asText.missing == judged && asBinary.missing == judged;
        EXPECT_TRUE(agree) << "program " << k << " of seed " << seed << ":\n"
                           << text << differences(asText, asBinary, judged);
        if (!agree) ++disagreements;
    }
}

}  // namespace
}  // namespace symtally::testing
