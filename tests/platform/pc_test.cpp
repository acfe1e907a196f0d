/*
 * Tests Pc: tone, beep and setTimeOfDay are recorded as event strings and tone and beep are also
 * passed to the sound and bell callbacks; exit and stop end the program by throwing ProgramEnd;
 * exec sorts paths that cannot run into notFound and failed. TestPc gives each test a keyboard
 * with no keys and a clock started at a fixed time.
 */
#include "pc/pc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "headless/headless_keyboard.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

struct TestPc {
    HeadlessKeyboard keys{{}};
    Pc pc{keys};
    TestPc() { Clock::parseStart("12-05-1983 10:15:20", pc.clock, true); }
};

// Returns the status of the ProgramEnd that f throws; if f returns normally the test fails and -1
// comes back.
int endStatus(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

TEST(Pc, ToneBeepAndTimeAreRecordedAndReachTheBackend) {
    TestPc t;
    std::vector<std::string> heard;
    t.pc.sound = [&](int f, int ticks) { heard.push_back(std::to_string(f) + "/" + std::to_string(ticks)); };
    t.pc.bell = [&]() { heard.push_back("bell"); };

    t.pc.tone(50, 182);  // 182 ticks are 10 seconds
    EXPECT_EQ(t.pc.clock.time(), "10:15:30");
    t.pc.beep();
    t.pc.setTimeOfDay(9, 5, 0);
    EXPECT_EQ(t.pc.clock.time(), "09:05:00");
    t.pc.setTimeOfDay(24, 0, 0);  // no time of day: refused, not recorded
    EXPECT_EQ(t.pc.clock.date(), "12-05-1983");

    // The refused 24:00:00 leaves no event, and setTimeOfDay reaches no callback, so heard has
    // only the tone and the bell.
    EXPECT_EQ(t.pc.events(), (std::vector<std::string>{"tone 50 182", "beep", "settime 09:05:00"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"50/182", "bell"}));
}

TEST(Pc, ExitRecordsAndEnds) {
    TestPc t;
    EXPECT_EQ(endStatus([&] { t.pc.exit(7); }), 7);
    EXPECT_EQ(t.pc.events(), std::vector<std::string>{"exit 7"});
}

TEST(Pc, StopWritesBreakOnANewLine) {
    TestPc t;
    t.pc.screen.moveCursor(4, 10);
    t.pc.screen.write("typing");
    // The cursor sits at row 4, column 16 after "typing"; stop writes "Break" at the start of row
    // 5, leaves the cursor at row 6, column 0, and ends with status 1 after recording "stop" and
    // "exit 1".
    EXPECT_EQ(endStatus([&] { t.pc.stop(); }), 1);
    EXPECT_EQ(t.pc.screen.rowText(5), "Break" + std::string(75, ' '));
    EXPECT_EQ(t.pc.screen.cursorRow(), 6);
    EXPECT_EQ(t.pc.screen.cursorCol(), 0);
    EXPECT_EQ(t.pc.events(), (std::vector<std::string>{"stop", "exit 1"}));
}

TEST(Pc, StopAtTheStartOfTheBottomRowScrolls) {
    TestPc t;
    t.pc.screen.moveCursor(24, 0);
    EXPECT_EQ(endStatus([&] { t.pc.stop(); }), 1);
    // On the bottom row the screen scrolls, so "Break" ends up on row 23 and the cursor stays on
    // row 24.
    EXPECT_EQ(t.pc.screen.rowText(23), "Break" + std::string(75, ' '));
    EXPECT_EQ(t.pc.screen.cursorRow(), 24);
}

class PcExec : public ::testing::Test {
protected:
    test_support::ScratchFolder scratch{"host-exec"};
    std::filesystem::path dir = scratch.path();
    // Writes the file into the scratch folder, sets its mode bits with chmod and returns its full
    // path.
    std::string file(const std::string& name, const std::string& bytes, mode_t mode) {
        scratch.put(name, bytes);
        std::string path = (dir / name).string();
        ::chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(PcExec, FilesThatCannotRunAreToldApartWithoutSideEffects) {
    TestPc t;
    bool calledBefore = false;
    t.pc.beforeExec = [&] { calledBefore = true; };
    const struct {
        std::string path;
        ExecResult result;
    } cases[] = {
        {(dir / "PLEDGE").string(), ExecResult::notFound},
        {(dir / "nowhere" / "PLEDGE").string(), ExecResult::notFound},
        {"", ExecResult::notFound},
        {file("NOTEXEC", "#!/bin/sh\n", 0644), ExecResult::failed},
        {file("PLEDGE.EXE", "MZ\x90\x00", 0755), ExecResult::failed},  // a DOS program
        {dir.string(), ExecResult::failed},
    };
    // Missing files and folders and the empty path are notFound; an existing path that cannot run
    // is failed. No case calls beforeExec or records an event.
    for (const auto& c : cases) EXPECT_EQ(t.pc.exec(c.path), c.result) << c.path;
    EXPECT_FALSE(calledBefore);
    EXPECT_TRUE(t.pc.events().empty());
}

}  // namespace
}  // namespace platform
