// DIRMEND on a PC of its own for tests: keys from a list (with an optional
// action run just before a chosen key is delivered, to play another program
// that writes to the diskette meanwhile), drive A: holding a real image file
// in a fresh temporary folder.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/menu.h"
#include "devices/disk.h"
#include "headless/headless_keyboard.h"
#include "pc/keyboard.h"
#include "pc/pc.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace dirmend::testing {

using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;

// The headless keyboard, and an action to run just before a chosen key is
// read.
class ListKeyboard : public platform::Keyboard {
public:
    platform::Key readKey() override {
        if (auto it = actions_.find(read_); it != actions_.end() && keys_.keysLeft() > 0) {
            std::function<void()> action = std::move(it->second);
            actions_.erase(it);
            action();
        }
        ++read_;
        return keys_.readKey();
    }
    bool keyWaiting() override { return keys_.keyWaiting(); }
    void discardTypeAhead() override { keys_.discardTypeAhead(); }

    // Every character is one key; "\r" is Enter.
    void type(const std::string& text) {
        for (unsigned char c : text) press(platform::Key::character(c));
    }
    void press(platform::Key k) {
        keys_.press(k);
        ++added_;
    }
    // Runs `action` just before the next key given after this call is read.
    void beforeNextKey(std::function<void()> action) { actions_[added_] = std::move(action); }

private:
    platform::HeadlessKeyboard keys_;
    std::map<std::size_t, std::function<void()>> actions_;  // by the index of the key
    std::size_t read_ = 0, added_ = 0;
};

struct DirmendMachine {
    ScratchFolder dir{"dirmend-test"};
    std::filesystem::path image = dir / "disk.img";
    ListKeyboard keys;
    platform::Pc pc{keys};
    platform::Diskettes drives;
    Dirmend program{pc, drives};
    int status = -1;

    explicit DirmendMachine(const std::string& imageBytes) {
        writeFile(image, imageBytes);
        drives.insert('A', image.string());
    }

    // Runs the program until it ends (the key list running out ends it with
    // status 3).
    int run() {
        try {
            menuLoop(program);
        } catch (const platform::ProgramEnd& end) {
            status = end.status;
        }
        return status;
    }

    std::string imageBytes() const { return readFile(image); }
    std::string row(int r) const { return pc.screen.rowText(r); }
    // The row as it shows (a NUL cell is a blank), trailing blanks removed.
    std::string trimmedRow(int r) const {
        std::string s = row(r);
        for (char& c : s) if (c == '\0') c = ' ';
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // True when some row shows `text`.
    bool screenShows(const std::string& text) const {
        for (int r = 0; r < platform::TextScreen::rows; ++r) {
            if (trimmedRow(r).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace dirmend::testing
