// The engine's host on the interactive screen shows the engine's progress
// only as often as anyone can read it. Whenever the screen can be seen (a
// stop, a failure in the error trap, the end of the scan or the listing) it
// must be the screen that showing every step leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/byte_file.h"
#include "devices/drives.h"
#include "pc/pc.h"
#include "devices/printer.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_listing.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace symtally {
namespace {

// A keyboard on which a key is waiting from the `keyAt`-th look on.
class KeyAtLook : public platform::Keyboard {
public:
    explicit KeyAtLook(int keyAt) : keyAt_(keyAt) {}
    platform::Key readKey() override { return platform::Key::character('x'); }
    bool keyWaiting() override { return ++looks_ >= keyAt_; }
    void discardTypeAhead() override {}

private:
    int keyAt_;
    int looks_ = 0;
};

// The screen as the engine's steps have it: every line and every key shown
// as it comes.
class EveryStepHost : public ScreenEngineHost {
public:
    using ScreenEngineHost::ScreenEngineHost;
    void progress(std::string_view text) override {
        ScreenEngineHost::progress(text);
        progressEnd();
    }
    void lineProgress(LineStage stage, double lineNumber) override { EngineHost::lineProgress(stage, lineNumber); }
};

struct Outcome {
    std::string screen;  // the 25 rows and the cursor
    std::string events;
    bool ended = false;  // the program ended during the scan
};

template <typename Host>
Outcome list(const std::string& source, int keyAt, const std::string& beginning) {
    test_support::ScratchFolder folder{"screen-host"};
    KeyAtLook keys(keyAt);
    platform::Pc pc{keys};
    platform::Clock::parseStart("12-05-1983 10:15:20", pc.clock, true);
    platform::Drives drives;
    drives.map('A', folder.path().string());
    platform::Printer printer((folder.path() / "print.prn").string(), {});
    Symtally s{pc, printer, drives, {}};
    test_support::writeFile(folder.path() / "TALLYWDS.DAT", test_support::readFile(DELIVERED_WORDS_FILE));
    test_support::writeFile(folder.path() / "PROG.BAS", source);
    auto engine = std::make_unique<EngineState>();
    LoadReservedWords(s, engine->words);

    Outcome outcome;
    platform::ByteFileReader file;
    EXPECT_EQ(file.open(drives, 'A', "PROG.BAS"), 0);
    ProgramReader program(file);
    Host host(s);
    try {
        PrintProgramListing(host, *engine, program, RunEntry{"PROG.BAS", beginning, "65529"});
    } catch (const platform::ProgramEnd&) {
        outcome.ended = true;
    }
    for (int row = 0; row < platform::TextScreen::rows; ++row) outcome.screen += pc.screen.rowText(row) + "\n";
    outcome.screen += "cursor " + std::to_string(pc.screen.cursorRow()) + "," + std::to_string(pc.screen.cursorCol());
    for (const std::string& event : pc.events()) outcome.events += event + "\n";
    return outcome;
}

TEST(ScreenEngineHost, LeavesTheScreenThatShowingEveryStepLeaves) {
    // 300 lines and as many keys, of one reference line each, the last
    // without a page break after it. A key is looked for after the title,
    // before each line and before each key of the listing. With eight new
    // names a line, the table fills at line 188 and the error trap ends the
    // program.
    std::string lines, crowded;
    for (int n = 1; n <= 300; ++n) {
        lines += std::to_string(n * 10) + " A" + std::to_string(n) + "=A" + std::to_string(n) + "+1\r\n";
    }
    for (int n = 1; n <= 400; ++n) {
        crowded += std::to_string(n * 10) + " ";
        for (int k = 0; k < 8; ++k) crowded += "V" + std::to_string(n * 8 + k) + "=0:";
        crowded += "\r\n";
    }
    struct Case {
        const char* what;
        const std::string& source;
        int keyAt;  // the look for a key at which one is waiting
        const char* beginning;
        bool ends;
    };
    const Case cases[] = {
        {"a key after the title", lines, 1, "0", true},
        {"a key before the first line", lines, 2, "0", true},
        {"a key while lines are processed", lines, 201, "0", true},
        {"a key while lines are read and passed over", lines, 201, "2500", true},
        {"a key while the keys are listed", lines, 450, "0", true},
        {"the end of the listing", lines, 2000, "0", false},
        {"the end of the listing, no line processed", lines, 2000, "99999", false},
        {"the error trap", crowded, 2000, "0", true},
    };
    for (const Case& c : cases) {
        const Outcome expected = list<EveryStepHost>(c.source, c.keyAt, c.beginning);
        const Outcome shown = list<ScreenEngineHost>(c.source, c.keyAt, c.beginning);
        EXPECT_EQ(expected.ended, c.ends) << c.what;
        EXPECT_EQ(shown.ended, c.ends) << c.what;
        EXPECT_EQ(shown.screen, expected.screen) << c.what;
        EXPECT_EQ(shown.events, expected.events) << c.what;
    }
}

}  // namespace
}  // namespace symtally
