/*
 * Checks parseKeyScript, which turns script text into ScriptKey values, each a character or
 * scan-code key with a flag for <Ahead>, or else into an error naming the script line, with no
 * keys kept.
 */
#include "headless/key_script.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// ch makes a character key and ext a scan-code key; neither is typed ahead unless asked.
ScriptKey ch(std::uint8_t c, bool ahead = false) { return {Key::character(c), ahead}; }
ScriptKey ext(std::uint8_t s, bool ahead = false) { return {Key::scan(s), ahead}; }

struct Case {
    const char* script;
    std::vector<ScriptKey> keys;
};

TEST(KeyScript, EveryNameAndCharacterGivesItsKey) {
    // Line ends of either kind are dropped, and any other byte, including those above 127, is a
    // character key. Names match in any case, and <lt> gives < while a lone > is itself. <xHH>
    // takes exactly two hex digits and <kN> a decimal code from 0 to 255. <Ahead> marks the next
    // key, even across a line end.
    const Case cases[] = {
        {"", {}},
        {"ab Z", {ch('a'), ch('b'), ch(' '), ch('Z')}},
        {"a\r\nb\nc\rd", {ch('a'), ch('b'), ch('c'), ch('d')}},
        {"<Enter><Esc><Tab><BS><Space>", {ch(13), ch(27), ch(9), ch(8), ch(32)}},
        {"<lt>x>", {ch('<'), ch('x'), ch('>')}},
        {"<C-A><C-C><C-Z><c-x>", {ch(1), ch(3), ch(26), ch(24)}},
        {"<x00><x1B><xff><XAb>", {ch(0), ch(27), ch(255), ch(0xAB)}},
        {"<Up><Down><Left><Right>", {ext(72), ext(80), ext(75), ext(77)}},
        {"<Home><End><PgUp><PgDn><Ins><Del>", {ext(71), ext(79), ext(73), ext(81), ext(82), ext(83)}},
        {"<S-Tab><C-End>", {ext(15), ext(117)}},
        {"<F1><F2><F9><F10>", {ext(59), ext(60), ext(67), ext(68)}},
        {"<k0><k59><K255><k132>", {ext(0), ext(59), ext(255), ext(132)}},
        {"<ENTER><enter><eNtEr><f10><pgdn><s-TAB>", {ch(13), ch(13), ch(13), ext(68), ext(81), ext(15)}},
        {"\x80\xDB", {ch(0x80), ch(0xDB)}},
        {"<Ahead>a", {ch('a', true)}},
        {"a<ahead><Enter>b", {ch('a'), ch(13, true), ch('b')}},
        {"<Ahead>\n<F1>", {ext(59, true)}},
        {"<Ahead>x<Ahead>y", {ch('x', true), ch('y', true)}},
    };
    for (const Case& c : cases) {
        KeyScript s = parseKeyScript(c.script);
        EXPECT_EQ(s.error, "") << c.script;
        EXPECT_EQ(s.keys, c.keys) << c.script;
    }
}

TEST(KeyScript, BadNamesAreErrorsNamingTheLine) {
    // A CR LF pair counts as one line. An unclosed < is reported on the line where it began, even
    // when a line end cuts the name. An <Ahead> at the end has no key to mark.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"<Foo>", "key script line 1: unknown key name <Foo>"},
        {"ok\n<>", "key script line 2: unknown key name <>"},
        {"a\r\nb\r\n<F11>", "key script line 3: unknown key name <F11>"},
        {"<C-1>", "key script line 1: unknown key name <C-1>"},
        {"<xG0>", "key script line 1: unknown key name <xG0>"},
        {"<x1>", "key script line 1: unknown key name <x1>"},
        {"<x100>", "key script line 1: unknown key name <x100>"},
        {"<k256>", "key script line 1: unknown key name <k256>"},
        {"<k>", "key script line 1: unknown key name <k>"},
        {"<k1000>", "key script line 1: unknown key name <k1000>"},
        {"<Enter", "key script line 1: \"<\" without a closing \">\" (write <lt> for the character \"<\")"},
        {"<En\nter>", "key script line 1: \"<\" without a closing \">\" (write <lt> for the character \"<\")"},
        {"a<Ahead>", "key script line 1: <Ahead> with no key after it"},
    };
    for (const auto& c : cases) {
        KeyScript s = parseKeyScript(c.script);
        EXPECT_EQ(s.error, c.error) << c.script;
        EXPECT_TRUE(s.keys.empty()) << c.script;
    }
}

}  // namespace
}  // namespace platform
