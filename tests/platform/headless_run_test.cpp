// Whole runs of the tiny test program (host_echo.cpp) with a key script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace platform::testing {
namespace {

using test_support::readFile;
using test_support::RunResult;
using test_support::runProgram;
using test_support::ScratchFolder;
using test_support::withInput;
using test_support::writeFile;

// Path of the program every test here runs, taken from the HOST_ECHO macro.
const std::string echo = HOST_ECHO;
// The title host_echo draws on the first screen row.
const std::string frame = "╔═══ echo ═══╗";

// Returns row oneBased of a screen file with its trailing spaces cut; a row of only spaces gives
// an empty string, because find_last_not_of returns npos and npos + 1 wraps to 0.
std::string row(const std::string& screenFile, int oneBased) {
    std::istringstream in(screenFile);
    std::string line;
    for (int i = 0; i < oneBased; ++i) std::getline(in, line);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Returns the line starting "cursor " without its line end, or an empty string when there is none;
// the search includes the newline before it, so it cannot match text on the first line.
std::string cursorLine(const std::string& screenFile) {
    std::size_t at = screenFile.find("\ncursor ");
    return at == std::string::npos ? "" : screenFile.substr(at + 1, screenFile.find('\n', at + 1) - at - 1);
}

// Each test gets one scratch folder, and runs within a test reuse the keys, screen and events
// files there, so each check reads what the latest run wrote.
class HeadlessRun : public ::testing::Test {
protected:
    ScratchFolder dir;
    // Runs host_echo with the script and the screen and events files.
    RunResult run(const std::string& script, std::vector<std::string> more = {}) {
        // The script goes in through a file and the clock is fixed, so output that depends on the
        // time stays the same across runs; extra arguments follow the fixed ones.
        writeFile(dir / "keys", script);
        std::vector<std::string> args{"--keys", dir / "keys", "--screen", dir / "screen", "--events", dir / "events",
                                      "--clock", "12-05-1983 10:15:20"};
        args.insert(args.end(), more.begin(), more.end());
        return runProgram(echo, args);
    }
    std::string screen() { return readFile(dir / "screen"); }
    std::string events() { return readFile(dir / "events"); }
};

TEST_F(HeadlessRun, KeysAreReadAndTheEndIsWritten) {
    // a, g, F1, Ctrl-C and byte 0x82 come back as c97 c103 k59 c3 c130; the line end is dropped
    // because line ends in a script are not keys, and q exits 0 without printing.
    RunResult r = run("ag<F1><C-C>\r\n<x82>q");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(row(screen(), 1), frame);
    EXPECT_EQ(row(screen(), 3), "c97 c103 k59 c3 c130");
    // Row 3 holds 21 characters, counting the space after c130, so the one-based cursor sits at
    // row 3, column 22.
    EXPECT_EQ(cursorLine(screen()), "cursor 3 22 shown");
    EXPECT_EQ(events(), "exit 0\n");
}

TEST_F(HeadlessRun, ScriptUsedUpEndsWithStatus3AfterWritingTheFiles) {
    // After g the script is empty, so the next readKey ends the run with status 3, and the screen
    // and events files are still written.
    RunResult r = run("ag");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "key script ended\n");
    EXPECT_EQ(row(screen(), 3), "c97 c103");
    EXPECT_EQ(events(), "exit 3\n");

    // An empty script ends at the first read, after the frame has been drawn.
    EXPECT_EQ(run("").status, 3);
    EXPECT_EQ(row(screen(), 1), frame);
}

TEST_F(HeadlessRun, TypedAheadKeysWaitAndAreDiscarded) {
    // After a is read, g and h are typed ahead together, so both show "ahead"; i is plain and is
    // only typed when read.
    EXPECT_EQ(run("a<Ahead>g<Ahead>hi").status, 3);
    EXPECT_EQ(row(screen(), 3), "c97 ahead c103 ahead c104 c105");

    // Reading d types y and u ahead, and the d command discards both, leaving only z.
    EXPECT_EQ(run("d<Ahead>y<Ahead>uz").status, 3);
    EXPECT_EQ(row(screen(), 3), "discarded c122");

    EXPECT_EQ(run("<Ahead>a").status, 3);  // typed at the start
    EXPECT_EQ(row(screen(), 3), "ahead c97");
}

TEST_F(HeadlessRun, StopShowsBreakAndEndsWithStatus1) {
    // s stops the program: Break appears on the next row, the cursor goes to the start of the row
    // below it, and the events show stop before exit 1.
    RunResult r = run("as");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(row(screen(), 3), "c97");
    EXPECT_EQ(row(screen(), 4), "Break");
    EXPECT_EQ(cursorLine(screen()), "cursor 5 1 shown");
    EXPECT_EQ(events(), "stop\nexit 1\n");
}

TEST_F(HeadlessRun, ToneBeepTimeAndExitStatusAreEvents) {
    // t, b and c each log an event; c sets the time to 10:15:00 in place of the fixed clock's
    // 10:15:20, and e exits with 5.
    EXPECT_EQ(run("tbce").status, 5);
    EXPECT_EQ(events(), "tone 50 3\nbeep\nsettime 10:15:00\nexit 5\n");
    EXPECT_EQ(row(screen(), 3), "10:15:00");
}

TEST_F(HeadlessRun, KeysFromStandardInput) {
    // With --keys - the script comes from standard input; no --events file is given, so only the
    // screen is checked.
    RunResult r = runProgram(echo, {"--keys", "-", "--screen", dir / "screen"}, withInput("yz<Enter>q"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(row(screen(), 3), "c121 c122 c13");
}

TEST_F(HeadlessRun, ExecReplacesTheProgramAfterWritingTheFiles) {
    std::string other = dir / "other";
    writeFile(other, "#!/bin/sh\necho \"other started as $0\"\nexit 4\n");
    ::chmod(other.c_str(), 0755);
    // x execs the argument, so that script's exit status and output become those of the run, and
    // the events file records exec rather than exit.
    RunResult r = run("ax", {other});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "other started as " + other + "\n");
    EXPECT_EQ(events(), "exec " + other + "\n");
    EXPECT_EQ(row(screen(), 3), "c97");

    // A missing program is told back to the program, which goes on.
    EXPECT_EQ(run("xq", {dir / "missing"}).status, 0);
    // row() cuts the space written after notfound.
    EXPECT_EQ(row(screen(), 3), "notfound");
    EXPECT_EQ(events(), "exit 0\n");
}

TEST_F(HeadlessRun, BadScriptOrOptionsDoNotStartTheProgram) {
    const struct {
        std::string script;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"ab<Nope>q", {}, "host_echo: key script line 1: unknown key name <Nope>\n"},
        {"q", {"--frob"}, "host_echo: unknown option '--frob' (see 'host_echo --help')\n"},
        {"q", {"--drive", "E=/tmp"}, "host_echo: drive E: is not one of A to D (see 'host_echo --help')\n"},
        {"q", {"--clock", "99-99-1999 10:00:00"},
         "host_echo: '--clock 99-99-1999 10:00:00' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS' (see "
         "'host_echo --help')\n"},
        {"q", {"one", "two"}, "host_echo: unexpected argument 'two' (see 'host_echo --help')\n"},
    };
    // Files from the case before are removed first, so the checks below show that this case
    // created neither.
    for (const auto& c : cases) {
        std::filesystem::remove(dir / "screen");
        std::filesystem::remove(dir / "events");
        RunResult r = run(c.script, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir / "screen"));
        EXPECT_FALSE(std::filesystem::exists(dir / "events"));
    }
    // A script that cannot be read is no empty script: the program does not start.
    std::filesystem::create_directory(dir / "folder");
    // A missing path and a folder both fail to read; only the message prefix is compared, since
    // the reason after it comes from the system.
    for (const std::string& script : {(dir / "no-such-script").string(), (dir / "folder").string()}) {
        RunResult r = runProgram(echo, {"--keys", script, "--screen", dir / "screen"});
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_EQ(r.err.rfind("host_echo: cannot read the key script " + script + ": ", 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "screen"));
    }
}

TEST_F(HeadlessRun, HelpAndVersionOnStandardOutput) {
    RunResult help = runProgram(echo, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: host_echo [OPTION]... [PROGRAM]\n", 0), 0u);
    EXPECT_NE(help.out.find("Writes what it gets for every key; q ends.\n"), std::string::npos);
    EXPECT_EQ(help.err, "");

    // --version still prints and exits 0 when another option is given with it.
    RunResult version = runProgram(echo, {"--version", "--keys", dir / "keys"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "host_echo 1.0\n");
}

TEST_F(HeadlessRun, UnwritableScreenFileIsAFailure) {
    // The screen file's folder does not exist, so writing it fails at the end; q alone would exit
    // 0, but the run exits 1.
    RunResult r = runProgram(echo, {"--keys", "-", "--screen", dir / "no-folder/screen", "--events", dir / "events"},
                             withInput("q"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + (dir / "no-folder/screen").string()), std::string::npos);
    // The events tell the status the process ends with.
    EXPECT_EQ(events(), "exit 1\n");
}

}  // namespace
}  // namespace platform::testing
