/*
 * Drives TitleSequence with typed keys after StartUp and checks the status from runUntilEnd, which
 * is 3 when the keys run out.
 */
#include "symtally/shell/title_screen.h"

#include <gtest/gtest.h>

#include "symtally/shell/start_up.h"
#include "tests/symtally/shell/keyed_machine.h"

namespace symtally {
namespace {

using testing::runUntilEnd;
using testing::TestMachine;
using testing::typeKeys;

TEST(TitleSequence, LowerCaseXIsRefusedAsCapitalXWithoutRedrawing) {
    TestMachine m;
    StartUp(m.s());
    typeKeys(m, "x<Enter>");
    std::string reported;
    std::uint8_t attribute = 0;
    // At the tone, row 24 and the attribute of its column 34 are saved and row 12 is written over,
    // so the later checks show the report in reverse video and the title not drawn again.
    m.pc.sound = [&](int, int) {
        reported = m.row(24);
        attribute = m.pc.screen.cell(23, 33).attr;
        // Scribbled on a title row while the report stands: the prompt is
        // asked again without drawing the title anew.
        m.pc.screen.moveCursor(11, 0);
        m.pc.screen.write("scribble");
    };
    EXPECT_EQ(runUntilEnd([&] { TitleSequence(m.s()); }), 3);
    EXPECT_EQ(reported.substr(33, 12), "X Is Invalid");
    EXPECT_EQ(attribute, 0x78);
    EXPECT_EQ(m.row(12).substr(0, 8), "scribble");
    EXPECT_EQ(m.row(24), std::string(80, ' '));
    EXPECT_EQ(m.s().st.notFoundText, " File not Found on Drive A B C or D");
    EXPECT_TRUE(m.s().st.upperCaseMode);
}

TEST(TitleSequence, EnterContinues) {
    TestMachine m;
    StartUp(m.s());
    typeKeys(m, "<Enter>");
    // Enter alone gives -1, not the 3 of running out of keys.
    EXPECT_EQ(runUntilEnd([&] { TitleSequence(m.s()); }), -1);
}

}  // namespace
}  // namespace symtally
