// DIRMEND on a PC of its own for tests: keys from a list (with an optional
// action run just before a chosen key is delivered, to play another program
// that writes to the diskette meanwhile), drive A: holding a real image file
// in a fresh temporary folder.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/menu.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/pc.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace dirmend::testing {

using test_support::readFile;
using test_support::ScratchFolder;
using test_support::writeFile;

class ListKeyboard : public platform::Keyboard {
public:
    struct Item {
        platform::Key key;
        std::function<void()> before;  // run when this key is about to be read
    };
    std::deque<Item> items;

    platform::Key readKey() override {
        if (items.empty()) throw platform::ProgramEnd{3};
        Item item = std::move(items.front());
        items.pop_front();
        if (item.before) item.before();
        return item.key;
    }
    bool keyWaiting() override { return false; }
    void discardTypeAhead() override {}

    // Every character is one key; "\r" is Enter.
    void type(const std::string& text) {
        for (unsigned char c : text) press(platform::Key::character(c));
    }
    void press(platform::Key k) {
        items.push_back({k, std::move(pending_)});
        pending_ = nullptr;
    }
    // Runs `action` just before the next key given after this call is read.
    void beforeNextKey(std::function<void()> action) { pending_ = std::move(action); }

private:
    std::function<void()> pending_;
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
