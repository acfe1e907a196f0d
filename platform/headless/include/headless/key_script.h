// The key script of headless mode: the keys a run types, written as text.
//
// Every character of the script is the key that types it, except that CR and
// LF are ignored and "<" begins a key name that runs to the next ">":
// <Enter> <Esc> <Tab> <BS> <Space> <lt>, <C-A> to <C-Z>, <xHH> (any code,
// two hexadecimal digits), the extended keys <Up> <Down> <Left> <Right>
// <Home> <End> <PgUp> <PgDn> <Ins> <Del> <S-Tab> <C-End> <F1> to <F10>,
// <kNN> (the extended key of decimal scan code NN), and <Ahead>, which is not
// a key but marks the key after it as typed ahead. Names are matched without
// regard to case.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key.h"

namespace platform {

struct ScriptKey {
    Key key;
    bool ahead = false;  // typed before the program waits for it
    friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

struct KeyScript {
    std::vector<ScriptKey> keys;
    std::string error;  // empty when the script is sound
};

// Reads a script key by key, holding nothing but its place: a long script
// costs no more memory than its text.
class KeyScriptReader {
public:
    explicit KeyScriptReader(std::string_view text) : text_(text) {}
    // The next key; nothing at the end of the script or at an error, which
    // `error` then tells as a one-line message naming the script line.
    std::optional<ScriptKey> next();
    const std::string& error() const { return error_; }

private:
    void fail(const std::string& what);
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::string error_;
};

// The error of a script, empty when it is sound.
std::string checkKeyScript(std::string_view text);

// Reads a whole script. On an error (an unknown or unfinished key name, or
// <Ahead> with no key after it) `error` holds a one-line message naming the
// script line and `keys` is empty.
KeyScript parseKeyScript(std::string_view text);

}  // namespace platform
