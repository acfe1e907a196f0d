/*
 * Drives the field-input service through scripted keys and checks what it leaves in the program
 * state and on the screen. The service reads serviceText as prompt, width and type, and offers
 * presetAnswer. It ends with answer, answerValue and resultCode: in these cases 1 for an accepted
 * answer, 2 for going back, 3 for an empty field, 4 for a special key and 5 for help. When the
 * scripted keys run out, the program ends with status 3, which the screen tests use to stop a
 * field while it is still being filled in.
 */
#include "symtally/shell/field_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/symtally/shell/keyed_machine.h"

namespace symtally {
namespace {

using testing::countEvents;
using testing::runUntilEnd;
using testing::TestMachine;
using testing::typeKeys;

// One row of the table holds the state before the field, the keys typed, and what the field must
// leave; answer is " " when the field ends empty.
struct FieldCase {
    const char* what;
    const char* specification;
    const char* preset;
    bool upperCase;
    const char* keys;
    const char* answer;
    float value;
    int resultCode;
    int tones;  // error tones sounded (refused keys and refused answers)
};

// A refused answer adds a tone and starts the field again, so in "00 is not an integer" the 00 is
// refused and the 7 that follows is accepted with value 7. Type 2 accepts only whole numbers and
// type 3 any number, and the value comes from the leading number, as 12a gives 12. In upper-case
// mode the x typed over the second character stays lower case.
const FieldCase fieldCases[] = {
    // Printable keys, the full field and typing over the answer.
    {"fifth key into a full field", "Name,4,1", "", false, "ABCDE<Enter>", "ABCD", 0, 1, 1},
    {"key over the second character", "Name,4,1", "", true, "abcd<S-Tab><Right>x<Enter>", "AxCD", 0, 1, 0},
    {"upper-case mode on an empty field", "Name,4,1", "", true, "y<Enter>", "Y", 0, 1, 0},
    {"upper-case mode off", "Name,4,1", "", false, "y<Enter>", "y", 0, 1, 0},
    {"code above 126 ignored", "Name,4,1", "", false, "a<x81><x7F>b<Enter>", "ab", 0, 1, 0},
    {"? in an empty field is help", "Name,4,1", "", false, "?", " ", 0, 5, 0},
    {"+ in an empty field is back", "Name,4,1", "", false, "+", " ", 0, 2, 0},
    {"? and + elsewhere are characters", "Name,4,1", "", false, "A?+<Enter>", "A?+", 0, 1, 0},
    {"? typed over a character", "Name,4,1", "", false, "AB<S-Tab>?<Enter>", "?B", 0, 1, 0},
    // The type checks.
    {"0 in a whole-number field", "Line,5,2", "", false, "0<Enter>", "0", 0, 1, 0},
    {"00 is not an integer", "Line,5,2", "", false, "00<Enter>7<Enter>", "7", 7, 1, 1},
    {"0.0 is not an integer", "Line,5,2", "", false, "0.0<Enter>7<Enter>", "7", 7, 1, 1},
    {"2.5 is not an integer", "Line,5,2", "", false, "2.5<Enter>7<Enter>", "7", 7, 1, 1},
    {"-5 is a whole number", "Line,5,2", "", false, "-5<Enter>", "-5", -5, 1, 0},
    {"12a keeps its text", "Line,5,2", "", false, "12a<Enter>", "12a", 12, 1, 0},
    {"abc is not numeric", "Value,5,3", "", false, "abc<Enter>1<Enter>", "1", 1, 1, 1},
    {"0.5 is numeric", "Value,5,3", "", false, "0.5<Enter>", "0.5", 0.5f, 1, 0},
    {"a type with further commas", "Value,5,1,9", "", false, "x<Enter>", "x", 0, 1, 0},
    // The preset answer.
    {"preset accepted by Enter", "Line,5,2", "100", false, "<Enter>", "100", 100, 1, 0},
    {"Esc empties the preset", "Line,5,2", "100", false, "<Esc><Enter>", " ", 0, 3, 0},
    {"typing after the preset", "Line,5,2", "100", false, "5<Enter>", "1005", 1005, 1, 0},
    {"refused answer shows the preset again", "Line,5,2", "100", false, "<BS>.5<Enter><Enter>", "100", 100, 1, 1},
    {"preset longer than the field is cut", "Name,3,1", "ABCDE", false, "<Enter>", "ABC", 0, 1, 0},
    // Control keys.
    {"Enter on an empty field", "Name,4,1", "", false, "<Enter>", " ", 0, 3, 0},
    {"Ctrl+X is back", "Name,4,1", "", false, "ab<C-X>", " ", 0, 2, 0},
    {"Ctrl+A is a special key", "Name,4,1", "", false, "ab<C-A>", " ", 1, 4, 0},
    {"Tab goes after the answer", "Name,4,1", "", false, "abc<S-Tab><Tab>d<Enter>", "abcd", 0, 1, 0},
    {"Backspace on the first of three", "Name,4,1", "", false, "abc<S-Tab><BS><Enter>", "bc", 0, 1, 0},
    {"Backspace after the answer", "Name,4,1", "", false, "abc<BS><Enter>", "ab", 0, 1, 0},
    {"Backspace on an empty field", "Name,4,1", "", false, "<BS><Enter>", " ", 0, 3, 1},
    // Extended keys.
    {"Up arrow is back", "Name,4,1", "", false, "ab<Up>", " ", 0, 2, 0},
    {"F5 is a special key", "Name,4,1", "", false, "<F5>", " ", 63, 4, 0},
    {"F10 is a special key", "Name,4,1", "", false, "a<F10>", " ", 68, 4, 0},
    {"Left at the first position", "Name,4,1", "", false, "<Left><Enter>", " ", 0, 3, 1},
    {"Right after the answer", "Name,4,1", "", false, "a<Right><Enter>", "a", 0, 1, 1},
    {"Del inside the answer", "Name,4,1", "", false, "abc<Left><Left><Del><Enter>", "ac", 0, 1, 0},
    {"Del after the answer", "Name,4,1", "", false, "abc<Del><Enter>", "abc", 0, 1, 1},
    {"Ctrl+End cuts at the cursor", "Name,4,1", "", false, "abcd<S-Tab><Right><C-End><Enter>", "a", 0, 1, 0},
    {"Home, Ins, PgDn and Down ignored", "Name,4,1", "", false, "ab<Home><Ins><PgDn><Down>c<Enter>", "abc", 0, 1, 0},
    // The END confirmation: any key but End starts the field again.
    {"End then space loses the answer", "Name,4,1", "", false, "ab<End><Space>cd<Enter>", "cd", 0, 1, 0},
    {"End then space keeps the preset", "Line,5,2", "100", false, "<End><Space><Enter>", "100", 100, 1, 0},
    {"End then another key", "Name,4,1", "", false, "ab<End>x<Enter>", " ", 0, 3, 0},
};

class FieldInputCases : public ::testing::TestWithParam<FieldCase> {};

// Keys are queued before the service starts, and runUntilEnd gives -1 only when the service
// returned, so every case must finish its field with exactly the keys given.
TEST_P(FieldInputCases, EndsWithItsAnswerValueAndCode) {
    const FieldCase& c = GetParam();
    TestMachine m;
    ProgramState& st = m.s().st;
    st.upperCaseMode = c.upperCase;
    st.presetAnswer = c.preset;
    typeKeys(m, c.keys);
    st.serviceText = c.specification;
    const int status = runUntilEnd([&] { RunService(m.s(), service::fieldInput); });

    ASSERT_EQ(status, -1) << "the program ended";
    EXPECT_EQ(st.answer, c.answer);
    EXPECT_FLOAT_EQ(st.answerValue, c.value);
    EXPECT_EQ(st.resultCode, c.resultCode);
    EXPECT_EQ(countEvents(m, "tone 50 3"), c.tones);
    EXPECT_EQ(m.keys.keysLeft(), 0u) << "keys left over";
    EXPECT_EQ(st.serviceText, c.specification);
    // The preset is used once: the service clears it, while the specification stays as it was.
    EXPECT_EQ(st.presetAnswer, "");
    EXPECT_EQ(m.pc.screen.cursorFirstLine(), 11);
    EXPECT_EQ(m.pc.screen.cursorLastLine(), 12);
}

// gtest allows only letters, digits and underscores in parameter names, so every other character
// becomes an underscore; each description must stay distinct.
INSTANTIATE_TEST_SUITE_P(Keys, FieldInputCases, ::testing::ValuesIn(fieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The screen of a field that is waiting for a key: the keys run out and the
// program ends where it stands.
TEST(FieldInputScreen, PromptBracketsDotsAndCursor) {
    TestMachine m;
    m.s().st.presetAnswer = "100";
    typeKeys(m, "<Left>");
    m.s().st.serviceText = "Enter Beginning Line No.,5,2";
    // The field is still waiting when the program ends, so the screen shows it as drawn: the
    // preset, then one dot for each of the two unfilled places of width 5.
    EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 3);
    const std::string expected = "Enter Beginning Line No. [100..]";
    EXPECT_EQ(m.row(23), expected + std::string(80 - expected.size(), ' '));
    // W = 24: position P is column W + 2 + P; Left moved P from 4 to 3.
    EXPECT_EQ(m.pc.screen.cursorRow() + 1, 23);
    EXPECT_EQ(m.pc.screen.cursorCol() + 1, 29);
    EXPECT_TRUE(m.pc.screen.cursorShown());
}

TEST(FieldInputScreen, DelAndBackspaceRedrawTheDots) {
    TestMachine m;
    // Left twice puts P on c, Del removes it and leaves P on d, and Backspace removes d, leaving
    // ab and four dots in a width of 6.
    typeKeys(m, "abcd<Left><Left><Del><BS>");
    m.s().st.serviceText = "Name,6,1";
    EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 3);
    EXPECT_EQ(m.row(23).substr(0, 13), "Name [ab....]");
    EXPECT_EQ(m.pc.screen.cursorCol() + 1, 9);  // P = 3 stays after Del; Backspace at P <= N acts as Del
}

TEST(FieldInputScreen, CtrlEndAndBackspaceAtTheEndRedrawTheDots) {
    struct Case {
        const char* keys;
        const char* field;  // columns 1 to 13
        int cursorColumn;
    } cases[] = {
        {"abcd<S-Tab><Right><C-End>", "Name [a.....]", 8},  // cut after the first character
        {"abcd<BS>", "Name [abc...]", 10},                  // the last character goes
        {"ab<Left><Left><C-End>", "Name [......]", 7},      // cut to nothing
    };
    // Name is 4 wide, so the column is 6 + P: cutting at P 2 gives 8, the end of abc is P 4 at 10,
    // and cutting at P 1 gives 7.
    for (const Case& c : cases) {
        TestMachine m;
        typeKeys(m, c.keys);
        m.s().st.serviceText = "Name,6,1";
        EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 3);
        EXPECT_EQ(m.row(23).substr(0, 14), std::string(c.field) + " ") << c.keys;
        EXPECT_EQ(m.pc.screen.cursorCol() + 1, c.cursorColumn) << c.keys;
        EXPECT_TRUE(m.pc.screen.cursorShown()) << c.keys;
    }
}

TEST(FieldInputScreen, EndConfirmationWaitsWithTheCursorHidden) {
    TestMachine m;
    typeKeys(m, "ab<End>");
    m.s().st.serviceText = "Name,4,1";
    // 0-based row 23 is row 24 as row() counts, so the old message stands where the confirmation
    // must clear it.
    m.pc.screen.moveCursor(23, 0);
    m.pc.screen.write("old message");
    EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 3);
    const std::string expected = "Press END key again to End, space bar to continue [.]";
    EXPECT_EQ(m.row(23), expected + std::string(80 - expected.size(), ' '));
    EXPECT_EQ(m.row(24), std::string(80, ' '));
    EXPECT_EQ(m.pc.screen.cursorRow() + 1, 23);
    // Column 52 is the dot, because the 49-character question, a blank and the bracket come before
    // it.
    EXPECT_EQ(m.pc.screen.cursorCol() + 1, 52);
    EXPECT_FALSE(m.pc.screen.cursorShown());
}

TEST(FieldInputScreen, RefusedAnswerIsReportedOnRow24) {
    TestMachine m;
    typeKeys(m, "2.5<Enter>");
    m.s().st.serviceText = "Line,5,2";
    // The report is on the screen while its tone sounds.
    std::string reported;
    // The sound hook runs while the tone plays, so it copies row 24 at the moment the report is
    // up.
    m.pc.sound = [&](int, int) { reported = m.row(24); };
    EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 3);
    const std::string text = "2.5 Is Not an Integer Number";  // 28 characters from column 26
    EXPECT_EQ(reported, std::string(25, ' ') + text + std::string(27, ' '));
    // The report came and went: row 24 is clear again, the field empty.
    EXPECT_EQ(countEvents(m, "tone 50 3"), 1);
    EXPECT_EQ(m.row(24), std::string(80, ' '));
    // After the refusal the field starts again empty, redrawn as five dots.
    EXPECT_EQ(m.row(23).substr(0, 13), "Line [.....] ");
}

TEST(FieldInputScreen, FunctionKeysLeaveTheCursorHidden) {
    // Each of these keys ends the service at once without ending the program, so RunService is
    // called directly; only F1 leaves the cursor hidden.
    for (auto [keys, shown] : {std::pair{"<F1>", false}, {"<C-A>", true}, {"<Up>", true}, {"?", true}}) {
        TestMachine m;
        typeKeys(m, keys);
        m.s().st.serviceText = "Name,4,1";
        RunService(m.s(), service::fieldInput);
        EXPECT_EQ(m.pc.screen.cursorShown(), shown) << keys;
    }
}

TEST(FieldInputEnds, EndTwiceEndsTheProgram) {
    TestMachine m;
    typeKeys(m, "ab<End><End>");
    m.s().st.serviceText = "Name,4,1";
    m.s().st.programTitle = "Cross Reference";
    // End twice ends the program normally with status 0 and an exit 0 event, and shows End Program
    // on row 11.
    EXPECT_EQ(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), 0);
    EXPECT_EQ(m.pc.events().back(), "exit 0");
    EXPECT_NE(m.row(11).find("   End Program   "), std::string::npos);
}

TEST(FieldInputEnds, CtrlCStopsTheProgram) {
    // Ctrl+C stops the program both while typing and at the End confirmation, with exactly one
    // stop event.
    for (const char* keys : {"ab<C-C>", "ab<End><C-C>"}) {
        TestMachine m;
        typeKeys(m, keys);
        m.s().st.serviceText = "Name,4,1";
        EXPECT_NE(runUntilEnd([&] { RunService(m.s(), service::fieldInput); }), -1) << keys;
        EXPECT_EQ(countEvents(m, "stop"), 1) << keys;
    }
}

TEST(FieldInputEnds, LastKeyCodeKeepsTheLastControlOrFunctionKey) {
    TestMachine m;
    typeKeys(m, "<F3>ab<Enter>");
    m.s().st.serviceText = "Name,4,1";
    // The first call ends at F3 with lastKeyCode 61. The second reads a, b and Enter; the letters
    // leave lastKeyCode alone, so it ends as 13, the code of Enter.
    RunService(m.s(), service::fieldInput);
    EXPECT_EQ(m.s().st.lastKeyCode, 61);
    RunService(m.s(), service::fieldInput);
    EXPECT_EQ(m.s().st.lastKeyCode, 13);
}

}  // namespace
}  // namespace symtally
