// Random BASIC for the tests that let a real BASIC judge: lines made of
// pieces that stress the tokeniser (keywords run together with names,
// constants of every form, blanks in odd places, strings, remarks), and
// numbered programs in which every kind of line-number reference stands,
// references to lines that do not exist among them.
#pragma once
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace basic_test {

// How many random programs a test judges: a bounded number in the suite,
// more when BASIC_JUDGE_ROUNDS says so (scripts/judge-basic.sh).
inline int judgeRounds(int inSuite) {
    const char* rounds = std::getenv("BASIC_JUDGE_ROUNDS");
    return rounds ? std::atoi(rounds) : inSuite;
}

class ProgramGenerator {
public:
    explicit ProgramGenerator(unsigned seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }
    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

    // A blank, several, or none; now and then a tab.
    std::string space() {
        const int r = below(10);
        if (r < 4) return "";
        if (r < 8) return " ";
        if (r < 9) return "  ";
        return "\t";
    }

    std::string constant() {
        static constexpr std::array<std::string_view, 24> forms = {
            "0", "7", "10", "14", "255", "256", "1234", "32767", "32768", "65535", "1.5", ".5", "123456.7",
            "12345678", "3.14159265358979", "1E3", "2.5E-3", "1D5", "7!", "8#", "&H1F", "&HFFFF", "&O17", "&777",
        };
        if (chance(70)) return std::string(pick(forms));
        std::string digits = std::to_string(below(100000));
        if (chance(30)) digits += "." + std::to_string(below(1000));
        return digits;
    }

    std::string name() {
        static constexpr std::array<std::string_view, 12> names = {
            "X", "a", "I%", "N$", "TOTAL", "Q1", "Z.Z", "FORI", "GOTO1", "ELSEX", "fnz", "R#",
        };
        return std::string(pick(names));
    }

    // A line's text after its number, for the tokeniser alone: pieces in
    // any order, whether BASIC could run them or not.
    std::string soup() {
        static constexpr std::array<std::string_view, 58> pieces = {
            "1ELSE", "2EQV", "5%", "&H", "&", "1 2 3", "1E+", ".", "..", "\x01", "\xe9", "[", "#", "a$",
            "PRINT", "print", "?", "GOTO", "GO TO", "GO  TO", "GOSUB", "GO SUB", "THEN", "ELSE", "ON", "ERROR",
            "RESTORE", "RESUME", "RUN", "RETURN", "ERL", "LIST", "LLIST", "DELETE", "EDIT", "AUTO", "RENUM",
            "IF", "FOR", "TO", "STEP", "NEXT", "AND", "MOD", "FN", "USR", "TAB(", "SPC(", "MID$(", "CHR$",
            "=", "<>", "-", ",", ";", ":", "(", ")",
        };
        std::string line;
        const int count = 1 + below(12);
        for (int i = 0; i < count; ++i) {
            const int r = below(12);
            if (r < 5) line += pick(pieces);
            else if (r < 8) line += "(" + constant() + ")";
            else if (r < 10) line += name();
            else if (r < 11) line += "\"" + std::string(chance(50) ? "GOTO 10" : "a:b'c\x82") + (chance(80) ? "\"" : "");
            else line += std::to_string(below(70000));
            line += space();
        }
        const int end = below(10);
        if (end == 0) line += "REM GOTO 10 " + constant();
        else if (end == 1) line += "' THEN 20";
        else if (end == 2) line += "DATA 10, \"20:\" ,GOTO 30:GOTO 40";
        if (line.find_first_not_of(" \t") == std::string::npos) line += "END";
        // A line whose text began with a digit would read as part of its number.
        if (line[0] == '.' || line[0] == ' ' || line[0] == '\t' || (line[0] >= '0' && line[0] <= '9')) line = "?" + line;
        return line;
    }

    // A statement with line-number references to `targets` (and, now and
    // then, to lines that do not exist), and others without any.
    std::string statement(const std::vector<unsigned>& targets) {
        auto target = [&] {
            if (chance(8)) return std::to_string(1 + below(65529));  // most likely no such line
            return std::to_string(targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]);
        };
        const std::string s = space();
        switch (below(22)) {
        case 0: return "GOTO" + s + " " + target();
        case 1: return "GOSUB " + target();
        case 2: return "IF X" + s + "=" + constant() + " THEN " + target() + s + " ELSE " + target();
        case 3: return "if a$=\"GOTO 10\" then " + target() + " else print 10";
        case 4: {
            std::string list = "ON I GOTO " + target();
            for (int n = below(5); n > 0; --n) list += s + "," + s + target();
            return list;
        }
        case 5: return "ON X+1 GOSUB " + target() + "," + target();
        case 6: return "RESTORE " + target();
        case 7: return "RESUME " + target();
        case 8: return "RUN " + target();
        case 9: return "RETURN " + target();
        case 10: return "IF ERL=" + target() + " THEN RESUME NEXT";
        case 11: return "IF ERL <> " + target() + " OR ERL>" + target() + " THEN STOP";
        case 12: return "LIST " + target() + "-" + target();
        case 13: return "LLIST -" + target();
        case 14: return "DELETE " + target() + "-";
        case 15: return "EDIT " + target();
        case 16: return "AUTO " + target() + ",20";
        case 17: return "RENUM " + target() + "," + target() + ",10";
        case 18: return "ON ERROR GOTO " + std::string(chance(50) ? "0" : target());
        case 19: return "PRINT \"GOTO " + target() + "\";X;" + constant() + ":REM GOSUB " + target();
        case 20: return "IF X THEN" + s + target() + s + "' back to " + target();
        default: return name() + s + "=" + s + constant() + s + "+" + name();
        }
    }

    // A numbered program: `lines` lines, numbered upwards in random steps,
    // each of one to three statements; lines end with CR LF.
    std::string program(int lines) {
        std::vector<unsigned> numbers;
        unsigned n = static_cast<unsigned>(below(50));
        for (int i = 0; i < lines; ++i) {
            n += 1 + static_cast<unsigned>(below(chance(90) ? 30 : 3000));
            if (n > 65529) break;
            numbers.push_back(n);
        }
        std::string text;
        for (unsigned number : numbers) {
            text += std::to_string(number) + " ";
            const int statements = 1 + below(3);
            for (int i = 0; i < statements; ++i) {
                if (i > 0) text += ":";
                text += statement(numbers);
            }
            text += "\r\n";
        }
        return text;
    }

private:
    std::mt19937 rng_;
};

}  // namespace basic_test
