// SYMTALLY under faults of the host: a printer that cannot take a byte, an
// options file that cannot be saved, and a data file that is gone by the
// next run. Each ends on the program's own failure path and leaves every
// file as it was.
#include <gtest/gtest.h>

#include "tests/support/fault_run.h"

namespace faults {
namespace {

const std::string toRunDialog = "<Enter>N<Enter>A<Enter>";
const std::string oneProgram = "PROG<Enter><Enter><Enter><Enter>";

struct SymtallyFolders {
    ScratchFolder dir;
    SymtallyFolders() {
        for (const char* d : {"A", "B"}) fs::create_directories(dir / d);
        fs::copy_file(fs::path(FIXTURES) / "TALLYOPT", dir / "A" / "TALLYOPT");
        fs::copy_file(fs::path(FIXTURES) / "PROG.BAS", dir / "A" / "PROG.BAS");
        fs::copy_file(fs::path(SYMTALLY_SHARE) / "TALLYWDS.DAT", dir / "B" / "TALLYWDS.DAT");
    }
    // Runs with `keys`; the screen goes to standard output and the events to
    // standard error, both pipes, so that a file-size limit leaves them whole.
    RunResult run(const std::string& keys, const std::string& printer, std::optional<rlim_t> limit = {}) {
        writeFile(dir / "keys", keys);
        const std::vector<std::string> args = {
            "--drive", "A=" + (dir / "A").string(), "--drive", "B=" + (dir / "B").string(),
            "--printer", printer, "--keys", (dir / "keys").string(),
            "--screen", "/dev/stdout", "--events", "/dev/stderr", "--clock", "12-05-1983 10:15:20"};
        RunOptions options;
        options.fileSizeLimit = limit;
        return runProgram(SYMTALLY_BIN, args, options);
    }
};

TEST(SymtallyFaults, APrintFileThatCannotBeWrittenStopsAtTheLastResort) {
    SymtallyFolders f;
    const std::string missing = (f.dir / "gone" / "out.prn").string();
    const struct {
        std::string printer;
        std::string reason;  // the host's reason, on standard error at the end
    } cases[] = {
        {"/dev/full", "symtally: print file /dev/full: No space left on device"},
        {missing, "symtally: print file " + missing + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const RunResult r = f.run(toRunDialog + oneProgram, c.printer);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(hasLine(r.err, "stop")) << r.err;
        EXPECT_FALSE(hasLine(r.err, "exit 0")) << r.err;
        // The failure of the device (57) at the title block (place 8).
        EXPECT_NE(r.out.find("ERR=  57   ERL=  8 "), std::string::npos) << r.out;
        EXPECT_TRUE(hasLine(r.err, c.reason)) << r.err;
        EXPECT_EQ(readFile(f.dir / "A" / "TALLYOPT"), readFile(fs::path(FIXTURES) / "TALLYOPT"));
    }
}

TEST(SymtallyFaults, AnOptionsFileThatCannotBeSavedStaysAsItWas) {
    SymtallyFolders f;
    // Option 3 becomes 900 and is saved; no file may grow past 4 bytes.
    const RunResult r = f.run("<Enter>Y<Enter>3<Enter>900<Enter><Enter>Y<Enter><Up>", "/dev/null", 4);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(hasLine(r.err, "stop")) << r.err;
    EXPECT_NE(r.out.find("ERR= "), std::string::npos) << r.out;
    EXPECT_TRUE(hasLine(r.err, "symtally: file " + (f.dir / "A" / "TALLYOPT").string() + ": File too large"))
        << r.err;
    EXPECT_EQ(readFile(f.dir / "A" / "TALLYOPT"), readFile(fs::path(FIXTURES) / "TALLYOPT"));
    // No half-written file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(f.dir / "A")) ++files;
    EXPECT_EQ(files, 2);
}

TEST(SymtallyFaults, AnOptionsFileGoneByTheNextRunEndsInTheDriveSearch) {
    SymtallyFolders f;
    const RunResult first = f.run(toRunDialog + oneProgram, (f.dir / "out.prn").string());
    ASSERT_EQ(first.status, 0) << first.err;
    fs::remove(f.dir / "A" / "TALLYOPT");
    const std::string printedBefore = readFile(f.dir / "out.prn");

    const RunResult second = f.run(toRunDialog + oneProgram, (f.dir / "out.prn").string());
    EXPECT_NE(second.status, 0);
    EXPECT_NE(second.out.find("TALLYOPT File not Found on Drive A B C or D"), std::string::npos) << second.out;
    EXPECT_EQ(readFile(f.dir / "out.prn"), printedBefore) << "nothing more is printed";
}

TEST(SymtallyFaults, AWordListGoneByTheNextRunEndsInTheDriveSearch) {
    SymtallyFolders f;
    ASSERT_EQ(f.run(toRunDialog + oneProgram, (f.dir / "out.prn").string()).status, 0);
    fs::remove(f.dir / "B" / "TALLYWDS.DAT");
    const RunResult r = f.run(toRunDialog + oneProgram, (f.dir / "out2.prn").string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("TALLYWDS.DAT File not Found on Drive A B C or D"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(f.dir / "A" / "TALLYOPT"), readFile(fs::path(FIXTURES) / "TALLYOPT"));
}

// Out of memory at any point of a run: either the run goes through, or it
// ends with one line saying so and status 1, never with another failure
// standing in for it.
TEST(SymtallyFaults, RunningOutOfMemoryIsToldAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here leaves";
#endif
    SymtallyFolders f;
    writeFile(f.dir / "keys", toRunDialog + oneProgram);
    // From limits too low for the program to load at all, up until one
    // under which the run goes through.
    int outOfMemory = 0;
    bool through = false;
    for (int kilobytes = 3000; kilobytes <= 100000 && !through; kilobytes += 100) {
        SCOPED_TRACE(kilobytes);
        const test_support::CommandResult r = test_support::runCommand(
            "cd " + test_support::shellQuote(f.dir.path().string()) + " && ulimit -v " + std::to_string(kilobytes) +
            " && " + test_support::shellQuote(SYMTALLY_BIN) + " --drive A=A --drive B=B --printer out.prn --keys keys" +
            " --screen screen --clock '12-05-1983 10:15:20' 2>err; echo \"status $?\"");
        const std::string err = readFile(f.dir / "err");
        // Not even loaded ("error while loading shared libraries", "cannot
        // allocate TLS data structures"): the loader's 127, nothing of ours ran.
        if (r.output == "status 127\n" && !err.starts_with("symtally: ")) continue;
        if (r.output == "status 1\n" && err == "symtally: out of memory\n") {
            ++outOfMemory;
            continue;
        }
        EXPECT_EQ(r.output, "status 0\n") << err;
        EXPECT_EQ(err, "");
        through = true;
    }
    EXPECT_TRUE(through);
    EXPECT_GT(outOfMemory, 0) << "no limit was low enough to try";
}

// The screen or events file named as the print file that is used when
// --printer is not given would overwrite every listing in it.
TEST(SymtallyFaults, TheDefaultPrintFileIsNoOtherFileOfTheRun) {
    SymtallyFolders f;
    writeFile(f.dir / "keys", toRunDialog + oneProgram);
    writeFile(f.dir / "symtally.prn", "earlier listings\r\n");
    for (const char* option : {"--screen", "--events"}) {
        const test_support::CommandResult r = test_support::runCommand(
            "cd " + test_support::shellQuote(f.dir.path().string()) + " && " + test_support::shellQuote(SYMTALLY_BIN) +
            " --drive A=A --drive B=B --keys keys --clock '12-05-1983 10:15:20' " + option +
            " ./symtally.prn 2>err; echo \"status $?\"");
        EXPECT_EQ(r.output, "status 2\n");
        EXPECT_EQ(readFile(f.dir / "err"), "symtally: the print file and " + std::string(option) +
                                               " name one file: ./symtally.prn (see 'symtally --help')\n");
        EXPECT_EQ(readFile(f.dir / "symtally.prn"), "earlier listings\r\n");
    }
}

// The screen written to a pipe whose reader has gone: the failure is told,
// and the events are still written, ending with the status 1 it gives.
TEST(SymtallyFaults, AScreenIntoAClosedPipeIsReportedAndTheEventsStillWritten) {
    SymtallyFolders f;
    writeFile(f.dir / "keys", toRunDialog + oneProgram);
    const test_support::CommandResult r = test_support::runCommand(
        "cd " + test_support::shellQuote(f.dir.path().string()) + " && { sleep 2; " +
        test_support::shellQuote(SYMTALLY_BIN) +
        " --drive A=A --drive B=B --printer out.prn --keys keys --screen - --events events --clock '12-05-1983 "
        "10:15:20' 2>err; echo \"status $?\" >status; } | true");
    EXPECT_EQ(readFile(f.dir / "status"), "status 1\n");
    EXPECT_EQ(readFile(f.dir / "err"), "symtally: cannot write standard output: Broken pipe\n");
    // The events tell the status the process ends with.
    const std::string events = readFile(f.dir / "events");
    EXPECT_TRUE(hasLine(events, "exit 1")) << events;
    EXPECT_FALSE(hasLine(events, "exit 0")) << events;
    EXPECT_NE(readFile(f.dir / "out.prn"), "");
}

// With standard output closed by its parent, the print file must not become
// standard output: the screen written to "-" would land in the listing.
// With standard input closed, a key script read from "-" is empty.
TEST(SymtallyFaults, ClosedStandardStreamsAreNotTheProgramsFiles) {
    SymtallyFolders f;
    writeFile(f.dir / "keys", toRunDialog + oneProgram);
    const std::string in = "cd " + test_support::shellQuote(f.dir.path().string()) + " && ";
    const std::string run = test_support::shellQuote(SYMTALLY_BIN) +
                            " --drive A=A --drive B=B --clock '12-05-1983 10:15:20' --events events ";
    ASSERT_EQ(test_support::runCommand(in + run + "--keys keys --printer alone.prn --screen screen").status, 0);
    const test_support::CommandResult closedOut =
        test_support::runCommand(in + run + "--keys keys --printer closed.prn --screen - >&-; echo $?");
    EXPECT_EQ(closedOut.output, "0\n");
    EXPECT_EQ(readFile(f.dir / "closed.prn"), readFile(f.dir / "alone.prn"));

    const test_support::CommandResult closedIn =
        test_support::runCommand(in + run + "--keys - --printer in.prn --screen screen <&- 2>err; echo $?");
    EXPECT_EQ(closedIn.output, "3\n");
    EXPECT_EQ(readFile(f.dir / "err"), "key script ended\n");
}

// Two runs started together on one print file, again and again: each run's
// listings stay whole, one after the other.
TEST(SymtallyFaults, TwoRunsOnOnePrintFileNeverMixTheirListings) {
    SymtallyFolders f;
    std::string longer;
    for (int line = 10; line <= 3000; line += 10)
        longer += std::to_string(line) + " GOSUB " + std::to_string(line + 10) + ": PRINT A" + std::to_string(line) +
                  "\r\n";
    writeFile(f.dir / "A" / "LONG.BAS", longer);
    writeFile(f.dir / "keys1", toRunDialog + oneProgram);
    writeFile(f.dir / "keys2", toRunDialog + "LONG<Enter><Enter><Enter><Enter>");
    const std::string run = test_support::shellQuote(SYMTALLY_BIN) +
                            " --drive A=A --drive B=B --clock '12-05-1983 10:15:20' --screen /dev/null --keys ";
    const std::string in = "cd " + test_support::shellQuote(f.dir.path().string()) + " && ";
    ASSERT_EQ(test_support::runCommand(in + run + "keys1 --printer one.prn").status, 0);
    ASSERT_EQ(test_support::runCommand(in + run + "keys2 --printer two.prn").status, 0);
    const std::string one = readFile(f.dir / "one.prn"), two = readFile(f.dir / "two.prn");
    ASSERT_GT(two.size(), 10000u);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        fs::remove(f.dir / "both.prn");
        const test_support::CommandResult r = test_support::runCommand(
            in + "(" + run + "keys1 --printer both.prn & " + run + "keys2 --printer both.prn & wait) && echo ok");
        ASSERT_EQ(r.output, "ok\n");
        const std::string both = readFile(f.dir / "both.prn");
        EXPECT_TRUE(both == one + two || both == two + one) << both.size() << " bytes";
    }
}

}  // namespace
}  // namespace faults
