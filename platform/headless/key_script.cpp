// Key names are looked up in one table; the three families with a number in
// them (<C-X>, <xHH>, <kNN>, plus <F1> to <F10> in the table) are read by
// small helpers.
#include "headless/key_script.h"

#include <array>
#include <cctype>
#include <optional>

namespace platform {
namespace {

struct NamedKey {
    std::string_view name;  // lower case
    Key key;
};

// Searched in order by keyOfName; the names are lower case because next lowers the text between
// the brackets before looking it up.
constexpr std::array<NamedKey, 28> namedKeys{{
    {"enter", Key::character(ascii::enter)},
    {"esc", Key::character(ascii::escape)},
    {"tab", Key::character(ascii::tab)},
    {"bs", Key::character(ascii::backspace)},
    {"space", Key::character(' ')},
    {"lt", Key::character('<')},
    {"up", Key::scan(scan::up)},
    {"down", Key::scan(scan::down)},
    {"left", Key::scan(scan::left)},
    {"right", Key::scan(scan::right)},
    {"home", Key::scan(scan::home)},
    {"end", Key::scan(scan::end)},
    {"pgup", Key::scan(scan::pgUp)},
    {"pgdn", Key::scan(scan::pgDn)},
    {"ins", Key::scan(scan::ins)},
    {"del", Key::scan(scan::del)},
    {"s-tab", Key::scan(scan::shiftTab)},
    {"c-end", Key::scan(scan::ctrlEnd)},
    {"f1", Key::scan(scan::f(1))},
    {"f2", Key::scan(scan::f(2))},
    {"f3", Key::scan(scan::f(3))},
    {"f4", Key::scan(scan::f(4))},
    {"f5", Key::scan(scan::f(5))},
    {"f6", Key::scan(scan::f(6))},
    {"f7", Key::scan(scan::f(7))},
    {"f8", Key::scan(scan::f(8))},
    {"f9", Key::scan(scan::f(9))},
    {"f10", Key::scan(scan::f(10))},
}};

// Tested in next before keyOfName is asked, so <Ahead> never becomes a key.
constexpr std::string_view aheadName = "ahead";

// Only lower-case letters count, which is enough because names are lowered first; any other
// character gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `name` is in lower case, without the angle brackets.
std::optional<Key> keyOfName(std::string_view name) {
    // The table is tried first, so "f1" is found there. For the families: "c-c" gives character
    // 'c' - 'a' + 1 = 3, and "x1b" gives 1 * 16 + 11 = 27.
    for (const NamedKey& k : namedKeys)
        if (k.name == name) return k.key;
    // <C-A> to <C-Z>: characters 1 to 26.
    if (name.size() == 3 && name[0] == 'c' && name[1] == '-' && name[2] >= 'a' && name[2] <= 'z')
        return Key::character(static_cast<std::uint8_t>(name[2] - 'a' + 1));
    // <xHH>: exactly two hexadecimal digits.
    if (name.size() == 3 && name[0] == 'x' && hexDigit(name[1]) >= 0 && hexDigit(name[2]) >= 0)
        return Key::character(static_cast<std::uint8_t>(hexDigit(name[1]) * 16 + hexDigit(name[2])));
    // <kNN>: one to three decimal digits, a scan code up to 255.
    if (name.size() >= 2 && name.size() <= 4 && name[0] == 'k') {
        // "k" alone fails the size check; "k72" gives scan code 72; "k300" parses to 300 and falls
        // through to nothing.
        int value = 0;
        for (char c : name.substr(1)) {
            // A non-digit anywhere after the 'k' rejects the name at once.
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value <= 255) return Key::scan(static_cast<std::uint8_t>(value));
    }
    return std::nullopt;
}

}  // namespace

// Skips line ends and returns one key. An <Ahead> only sets the flag and goes on, so the flag
// passes to the next key, even one on a later line. Once error_ is set, every later call returns
// nothing.
std::optional<ScriptKey> KeyScriptReader::next() {
    if (!error_.empty()) return std::nullopt;
    bool ahead = false;  // the next key is typed ahead
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '\n' || c == '\r') {
            // CR LF, CR or LF: one line end for the line count.
            if (c == '\n' || at_ + 1 >= text_.size() || text_[at_ + 1] != '\n') ++line_;
            ++at_;
            continue;
        }
        if (c != '<') {
            ++at_;
            // Any byte but a line end or '<' is its own key, a lone '>' included; the cast keeps
            // bytes 128 to 255 unsigned.
            return ScriptKey{Key::character(static_cast<std::uint8_t>(c)), ahead};
        }
        const std::size_t close = text_.find('>', at_ + 1);
        const std::size_t lineEnd = text_.find_first_of("\r\n", at_ + 1);
        // The name must close on its own line. With no line end after it, lineEnd is npos and only
        // a missing '>' fails; "<En\nter>" fails because its '>' lies past the line end.
        if (close == std::string_view::npos || close > lineEnd) {
            fail("\"<\" without a closing \">\" (write <lt> for the character \"<\")");
            return std::nullopt;
        }
        std::string name;
        // Lowered so that "<ENTER>" and "<Enter>" give the same name.
        for (char n : text_.substr(at_ + 1, close - at_ - 1))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(n)));
        at_ = close + 1;
        if (name == aheadName) {
            ahead = true;
            continue;
        }
        std::optional<Key> key = keyOfName(name);
        if (!key) {
            // The name is quoted from the script text just before '>', so it keeps the case it was
            // written in.
            fail("unknown key name <" + std::string(text_.substr(close - name.size(), name.size())) + ">");
            return std::nullopt;
        }
        return ScriptKey{*key, ahead};
    }
    // An <Ahead> followed only by line ends, or by nothing, reaches here with the flag still set.
    if (ahead) fail("<Ahead> with no key after it");
    return std::nullopt;
}

void KeyScriptReader::fail(const std::string& what) {
    // line_ is the line reached when the failure was found.
    error_ = "key script line " + std::to_string(line_) + ": " + what;
}

// Collects keys until next gives nothing; on an error every key read so far is dropped, so keys is
// empty whenever error is set.
KeyScript parseKeyScript(std::string_view text) {
    KeyScript script;
    KeyScriptReader reader(text);
    while (std::optional<ScriptKey> key = reader.next()) script.keys.push_back(*key);
    if (!reader.error().empty()) return KeyScript{{}, reader.error()};
    return script;
}

// Runs the same walk without storing keys, so checking a long script needs no memory beyond the
// reader.
std::string checkKeyScript(std::string_view text) {
    KeyScriptReader reader(text);
    while (reader.next()) {
    }
    return reader.error();
}

}  // namespace platform
