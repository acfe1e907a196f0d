/*
 * Drives a HeadlessKeyboard built from a parsed key script through the calls a program makes:
 * keyWaiting, readKey, discardTypeAhead, keysLeft and scriptEnded. Plain keys reach the program
 * only through readKey. A run of <Ahead> keys becomes waiting together once the key before it has
 * been read, or at once when the script starts with it.
 */
#include "headless/headless_keyboard.h"

#include <gtest/gtest.h>

#include "pc/pc.h"

namespace platform {
namespace {

// The parse is checked for an error before the keyboard is built, so a typo in a test script fails
// here rather than showing up as a wrong key.
HeadlessKeyboard keyboardOf(const char* script) {
    KeyScript s = parseKeyScript(script);
    EXPECT_EQ(s.error, "");
    return HeadlessKeyboard(s.keys);
}

TEST(HeadlessKeyboard, PlainKeysAreTypedOnlyWhenTheProgramWaits) {
    HeadlessKeyboard kb = keyboardOf("ab");
    EXPECT_FALSE(kb.keyWaiting());
    kb.discardTypeAhead();  // discards nothing
    EXPECT_EQ(kb.readKey(), Key::character('a'));
    EXPECT_FALSE(kb.keyWaiting());
    EXPECT_EQ(kb.readKey(), Key::character('b'));
}

TEST(HeadlessKeyboard, AheadKeysWaitAndAreDiscarded) {
    HeadlessKeyboard kb = keyboardOf("<Ahead>a<Ahead>bc<Ahead><F1>");
    EXPECT_TRUE(kb.keyWaiting());
    kb.discardTypeAhead();  // a and b, typed ahead together
    EXPECT_FALSE(kb.keyWaiting());
    EXPECT_EQ(kb.readKey(), Key::character('c'));
    EXPECT_TRUE(kb.keyWaiting());  // F1 is typed once c has been read
    EXPECT_TRUE(kb.keyWaiting());  // asking again leaves it there
    EXPECT_EQ(kb.readKey(), Key::scan(59));
}

TEST(HeadlessKeyboard, KeysFedLaterFollowTheScript) {
    HeadlessKeyboard kb = keyboardOf("a");
    kb.type("b\r");
    kb.press(Key::scan(59), true);
    // One key comes from the script, two characters from type and F1 from press, making four; they
    // are read back in that order.
    EXPECT_EQ(kb.keysLeft(), 4u);
    EXPECT_EQ(kb.readKey(), Key::character('a'));
    EXPECT_EQ(kb.readKey(), Key::character('b'));
    EXPECT_EQ(kb.readKey(), Key::character('\r'));
    EXPECT_TRUE(kb.keyWaiting());
    EXPECT_EQ(kb.readKey(), Key::scan(59));
    EXPECT_EQ(kb.keysLeft(), 0u);
}

TEST(HeadlessKeyboard, UsedUpScriptEndsTheProgramWithStatus3) {
    HeadlessKeyboard kb = keyboardOf("x");
    EXPECT_EQ(kb.readKey(), Key::character('x'));
    EXPECT_FALSE(kb.scriptEnded());
    EXPECT_FALSE(kb.keyWaiting());
    kb.discardTypeAhead();
    try {
        // With the script used up, readKey throws ProgramEnd with status 3 instead of returning,
        // and only after that does scriptEnded turn true.
        kb.readKey();
        FAIL() << "readKey returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 3);
    }
    EXPECT_TRUE(kb.scriptEnded());
}

}  // namespace
}  // namespace platform
