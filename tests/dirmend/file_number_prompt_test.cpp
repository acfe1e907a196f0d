// The file-number prompt: which lines pick which entry, and what the screen
// shows while the user gets it wrong.
#include "dirmend/file_number_prompt.h"

#include <gtest/gtest.h>

#include "support/dirmend_machine.h"
#include "support/image_builder.h"

namespace dirmend {
namespace {

using testing::DirmendMachine;
using testing::ImageBuilder;

// Lines are at most two characters. A leading blank or zero stands for an absent tens digit, 1 to
// 64 pick index 0 to 63, and any zero form abandons. A trailing blank, a sign, a letter or a third
// character is invalid, so "001" fails.
TEST(FileNumberPrompt, JudgesTypedLines) {
    struct Case {
        const char* line;
        FileNumber::Kind kind;
        int index;
    } cases[] = {
        {"1", FileNumber::entry, 0},   {"9", FileNumber::entry, 8},    {"10", FileNumber::entry, 9},
        {"64", FileNumber::entry, 63}, {"60", FileNumber::entry, 59},  {"0", FileNumber::abandon, -1},
        {" 5", FileNumber::entry, 4},  {"05", FileNumber::entry, 4},   {" 0", FileNumber::abandon, -1},
        {"00", FileNumber::abandon, -1},
        {"65", FileNumber::invalid, -1}, {"70", FileNumber::invalid, -1}, {"99", FileNumber::invalid, -1},
        {"A", FileNumber::invalid, -1},  {"1A", FileNumber::invalid, -1}, {"123", FileNumber::invalid, -1},
        {"", FileNumber::invalid, -1},   {" ", FileNumber::invalid, -1},  {"5 ", FileNumber::invalid, -1},
        {"  ", FileNumber::invalid, -1}, {"-1", FileNumber::invalid, -1}, {"0A", FileNumber::invalid, -1},
        {"001", FileNumber::invalid, -1},
    };
    for (const Case& c : cases) {
        const FileNumber n = judgeFileNumber(c.line);
        EXPECT_EQ(n.kind, c.kind) << '"' << c.line << '"';
        // Only an entry carries a meaningful index; abandon and invalid leave it unchecked.
        if (c.kind == FileNumber::entry) {
            EXPECT_EQ(n.index, c.index) << '"' << c.line << '"';
        }
    }
}

// Keys: selection 3, a space past the listing's wait, then "65" and "A". Each refusal prints its
// message on the next row and echoes the new line after it. The final message is 25 characters,
// leaving the cursor at column 25 of row 24.
TEST(FileNumberPrompt, InvalidLinesAreReadAgainBehindTheMessage) {
    DirmendMachine m(ImageBuilder().bytes());
    m.keys.type("3 65\rA\r");  // the key script ends while the third line is read
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.trimmedRow(22), " ENTER FILE NUMBER OR 0 TO ABORT FUNCTION.65");
    EXPECT_EQ(m.trimmedRow(23), " INVALID ENTRY. RE-ENTER.A");
    EXPECT_EQ(m.trimmedRow(24), " INVALID ENTRY. RE-ENTER.");
    EXPECT_EQ(m.pc.screen.cursorRow(), 24);
    EXPECT_EQ(m.pc.screen.cursorCol(), 25);
}

// "0" returns to the menu with no message or key wait, so "7" ends the program with status 0.
TEST(FileNumberPrompt, ZeroAbandonsWithoutMessageOrWait) {
    DirmendMachine m(ImageBuilder().file(0, "LETTER  TXT", 0, 2).chain({2}).bytes());
    m.keys.type("3 0\r7");
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.trimmedRow(13), "              ENTER SELECTION NUMBER 7");
}

// Both spellings pick index 4, whose name the listing shows on row 4; status 3 means the script
// ended at the listing's wait.
TEST(FileNumberPrompt, LeadingBlankOrZeroStandsForTheSecondDigit) {
    for (const char* typed : {" 5\r", "05\r"}) {
        DirmendMachine m(ImageBuilder().file(4, "FIFTH   TXT", 0, 0).bytes());
        m.keys.type(std::string("3 ") + typed);
        EXPECT_EQ(m.run(), 3);
        EXPECT_EQ(m.trimmedRow(4), "FIFTH   TXT") << typed;
    }
}

}  // namespace
}  // namespace dirmend
