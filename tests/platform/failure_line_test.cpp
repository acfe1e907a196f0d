// The one form of a line that says what failed: control characters never
// reach the terminal, and an over-long value is cut to fit a line.
#include <gtest/gtest.h>

#include "failure/failure_line.h"

namespace {

using platform::harmless;
using platform::shownValue;

TEST(FailureLine, ControlCharactersShowAsQuestionMarks) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain name.bas", "plain name.bas"},
        // An OSC sequence that would set the terminal's title, and a bell.
        {"\x1b]0;owned\x07.bas", "?]0;owned?.bas"},
        {"line\nend\rtab\tdel\x7f", "line?end?tab?del?"},
        {std::string("nul\0byte", 8), "nul?byte"},
        // C1 controls: CSI as a lone byte (a Latin-1 terminal's escape) and
        // as a UTF-8 character.
        {"\x9b" "2J", "?2J"},
        {"\xc2\x9b" "2J", "?2J"},
        // Letters beyond ASCII pass, in UTF-8 and in Latin-1.
        {"CAF\xc3\x89 \xe2\x94\x80 \xf0\x9f\x98\x80", "CAF\xc3\x89 \xe2\x94\x80 \xf0\x9f\x98\x80"},
        {"caf\xe9", "caf\xe9"},
        // A UTF-8 lead byte whose sequence is cut short is a byte of its own.
        {"\xc2\x1b", "\xc2?"},
    };
    for (const auto& c : cases) EXPECT_EQ(harmless(c.text), c.shown) << c.text;
}

TEST(FailureLine, LongValuesKeepTheirBeginningAndEnd) {
    EXPECT_EQ(shownValue(std::string(80, 'a')), std::string(80, 'a'));
    const std::string path = "/" + std::string(200, 'd') + "/PROGRAM.BAS";
    const std::string shown = shownValue(path);
    EXPECT_EQ(shown.size(), platform::shownValueLength);
    EXPECT_EQ(shown.substr(0, 5), "/dddd");
    EXPECT_EQ(shown.substr(shown.size() - 12), "/PROGRAM.BAS");
    EXPECT_NE(shown.find("..."), std::string::npos);
    // Counted in characters: a cut never splits one.
    std::string letters;
    for (int i = 0; i < 100; ++i) letters += "\xc3\x89";
    const std::string cut = shownValue(letters);
    EXPECT_EQ(cut.size(), (platform::shownValueLength - 3) * 2 + 3);
    EXPECT_EQ(harmless(cut), cut);
    EXPECT_EQ(cut.substr(0, 2), "\xc3\x89");
}

TEST(FailureLine, NamesTheProgramThenWhatThenWhy) {
    platform::setProgramName("prog");
    EXPECT_EQ(platform::failureLine("print file /x/\x1b[31my.prn", "No such file or directory"),
              "prog: print file /x/?[31my.prn: No such file or directory");
    EXPECT_EQ(platform::programLine("out of memory"), "prog: out of memory");
}

}  // namespace
