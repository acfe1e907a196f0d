// Key names are looked up in one table; the three families with a number in
// them (<C-X>, <xHH>, <kNN>, plus <F1> to <F10> in the table) are read by
// small helpers.
#include "platform/key_script.h"

#include <array>
#include <cctype>
#include <optional>

namespace platform {
namespace {

struct NamedKey {
    std::string_view name;  // lower case
    Key key;
};

constexpr std::array<NamedKey, 28> namedKeys{{
    {"enter", Key::character(ascii::enter)},
    {"esc", Key::character(ascii::escape)},
    {"tab", Key::character(ascii::tab)},
    {"bs", Key::character(ascii::backspace)},
    {"space", Key::character(32)},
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

constexpr std::string_view aheadName = "ahead";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `name` is in lower case, without the angle brackets.
std::optional<Key> keyOfName(std::string_view name) {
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
        int value = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value <= 255) return Key::scan(static_cast<std::uint8_t>(value));
    }
    return std::nullopt;
}

KeyScript failure(int line, const std::string& what) {
    return KeyScript{{}, "key script line " + std::to_string(line) + ": " + what};
}

}  // namespace

KeyScript parseKeyScript(std::string_view text) {
    KeyScript script;
    bool ahead = false;  // the next key is typed ahead
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            // CR LF, CR or LF: one line end for the line count.
            if (c == '\n' || i + 1 >= text.size() || text[i + 1] != '\n') ++line;
            ++i;
            continue;
        }
        if (c != '<') {
            script.keys.push_back({Key::character(static_cast<std::uint8_t>(c)), ahead});
            ahead = false;
            ++i;
            continue;
        }
        std::size_t close = text.find('>', i + 1);
        std::size_t lineEnd = text.find_first_of("\r\n", i + 1);
        if (close == std::string_view::npos || close > lineEnd)
            return failure(line, "\"<\" without a closing \">\" (write <lt> for the character \"<\")");
        std::string name;
        for (char n : text.substr(i + 1, close - i - 1))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(n)));
        i = close + 1;
        if (name == aheadName) {
            ahead = true;
            continue;
        }
        std::optional<Key> key = keyOfName(name);
        if (!key)
            return failure(line, "unknown key name <" + std::string(text.substr(close - name.size(), name.size())) + ">");
        script.keys.push_back({*key, ahead});
        ahead = false;
    }
    if (ahead) return failure(line, "<Ahead> with no key after it");
    return script;
}

}  // namespace platform
