// Random label programs (labels alone, after blanks and TABs, empty lines,
// ON lists, strings and remarks holding "!", CR, LF and CR LF mixed, now and
// then a reference to nothing or glued to a keyword) translated by the tagn
// binary and judged by a real BASIC (PC-BASIC): every output of a run that
// ends with 0 must load without a message, and the listing BASIC saves of it
// must be the output byte for byte (no line lost, merged or changed). A run
// that ends with 1 must say why on standard error.
//
// The suite runs TAGN_LABEL_PROGRAMS programs (default 40) from the seed
// TAGN_LABEL_SEED (default 1); scripts/tagn-basic-agreement.sh runs more.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/pcbasic_judge.h"
#include "support/tagn_folder.h"

namespace tagn_test {
namespace {

std::size_t Setting(const char* name, std::size_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::size_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

class LabelProgram {
public:
    explicit LabelProgram(std::uint32_t seed) : rng_(seed) {
        const std::size_t count = pick(2, 7);
        for (std::size_t i = 0; i < count; ++i) labels_.push_back(labelName());
    }

    std::string source() {
        std::string text;
        if (chance(5)) text += "\xEF\xBB\xBF";
        const std::size_t lines = pick(3, 25);
        for (std::size_t i = 0; i < lines; ++i) {
            text += line();
            text += lineEnd();
        }
        // Every label defined somewhere, most of them once.
        for (const std::string& label : labels_) text += "!" + label + (chance(50) ? "" : " END") + lineEnd();
        if (chance(80)) text += '\x1a';
        return text;
    }

private:
    std::size_t pick(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(rng_);
    }
    bool chance(int percent) { return pick(1, 100) <= static_cast<std::size_t>(percent); }
    template <typename T>
    const T& any(const std::vector<T>& items) {
        return items[pick(0, items.size() - 1)];
    }

    std::string labelName() {
        static const std::string first = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        static const std::string rest = first + "0123456789.";
        std::string name(1, first[pick(0, first.size() - 1)]);
        for (std::size_t i = pick(0, 7); i > 0; --i) name += rest[pick(0, rest.size() - 1)];
        return name;
    }
    std::string blanks() {
        std::string text;
        for (std::size_t i = pick(0, 3); i > 0; --i) text += chance(30) ? '\t' : ' ';
        return text;
    }
    std::string lineEnd() { return any<std::string>({"\r\n", "\r\n", "\r\n", "\n", "\r"}); }
    // A reference: mostly to a label of the program, now and then to none.
    std::string reference() {
        return "!" + (chance(3) ? std::string("NOWHERE") : any(labels_));
    }
    std::string statement() {
        switch (pick(0, 13)) {
        case 0: return "PRINT " + std::to_string(pick(0, 999));
        case 1: return "GOTO " + reference();
        case 2: return "GOSUB " + reference();
        case 3: return "IF X THEN " + reference() + " ELSE " + reference();
        case 4: return "ON K GOTO " + reference() + ", " + reference() + "," + reference();
        case 5: return "RESTORE " + reference();
        case 6: return "PRINT \"HI !" + any(labels_) + " WOW!\"";
        case 7: return "PRINT \"OPEN !" + any(labels_);
        case 8: return "REM SEE " + reference();
        case 9: return "REM WOW!";
        case 10: return "X!=1:PRINT X!" + blanks() + "' NOTE";
        case 11: return chance(10) ? "GOTO!" + any(labels_) : chance(10) ? reference() : "RETURN";
        case 12: return "IF X THEN " + reference() + ":END";
        default: return any<std::string>({"END", "CLS", "RETURN", "STOP"});
        }
    }
    std::string line() {
        switch (pick(0, 5)) {
        case 0: return blanks();  // empty, or blanks only
        case 1: return blanks() + "!" + any(labels_) + blanks();
        case 2: return blanks() + "!" + any(labels_) + (chance(50) ? " " : "\t") + blanks() + statement();
        case 3: {
            // A "!" right after the colon would be copied as it stands, and
            // BASIC lists a name after it in capitals.
            const std::string then = statement();
            return blanks() + "!" + any(labels_) + ":" + (then.starts_with('!') ? "END" : then);
        }
        default: return blanks() + statement();
        }
    }

    std::mt19937 rng_;
    std::vector<std::string> labels_;
};

TEST(BasicAgreement, EveryProgramTagnPassesLoadsAndListsAsWritten) {
    if (!basic_test::pcbasicInstalled()) GTEST_SKIP() << "pcbasic is not installed";
    const std::size_t programs = Setting("TAGN_LABEL_PROGRAMS", 40);
    const std::size_t seed = Setting("TAGN_LABEL_SEED", 1);
    ScratchFolder a;
    std::vector<std::string> commands;
    std::vector<std::size_t> judged;
    std::vector<std::string> sources(programs);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < programs; ++i) {
        sources[i] = LabelProgram(static_cast<std::uint32_t>(seed * 100003 + i)).source();
        const std::string name = "P" + std::to_string(i);
        a.put(name + ".TGS", sources[i]);
        RunOptions options;
        options.folder = a.path();
        const RunResult r = runProgram(TAGN_BINARY, {name}, options);
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << sources[i];
        if (r.status == 1) {
            ++failed;
            EXPECT_FALSE(r.err.empty()) << "an exit 1 that says nothing:\n" << sources[i];
            continue;
        }
        judged.push_back(i);
        commands.push_back("NEW");
        commands.push_back("LOAD \"" + name + ".BAS\"");
        commands.push_back("SAVE \"" + name + ".LST\",A");
    }
    const std::vector<std::string> screens = basic_test::runBasic(a.str(), commands, 3 * 40);
    ASSERT_EQ(screens.size(), commands.size()) << "pcbasic could not be run";
    for (std::size_t k = 0; k < judged.size(); ++k) {
        const std::size_t i = judged[k];
        const std::string name = "P" + std::to_string(i);
        EXPECT_EQ(screens[3 * k + 1], "") << "BASIC's LOAD says something of " << name << ".BAS:\n"
                                          << *a.read(name + ".BAS") << "\nfrom\n" << sources[i];
        EXPECT_EQ(a.read(name + ".LST"), a.read(name + ".BAS")) << "from\n" << sources[i];
    }
    // Both ends occur, so that neither is judged on nothing.
    EXPECT_GT(judged.size(), programs / 4);
    if (programs >= 20) {
        EXPECT_GT(failed, 0u);
    }
    std::printf("%zu programs: %zu judged by BASIC, %zu refused with a reason\n", programs, judged.size(), failed);
}

}  // namespace
}  // namespace tagn_test
