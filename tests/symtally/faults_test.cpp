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
    const RunResult r = f.run(toRunDialog + oneProgram, "/dev/full");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(hasLine(r.err, "stop")) << r.err;
    EXPECT_FALSE(hasLine(r.err, "exit 0")) << r.err;
    // The failure of the device (57) at the title block (place 8).
    EXPECT_NE(r.out.find("ERR=  57   ERL=  8 "), std::string::npos) << r.out;
    EXPECT_EQ(readFile(f.dir / "A" / "TALLYOPT"), readFile(fs::path(FIXTURES) / "TALLYOPT"));
}

TEST(SymtallyFaults, AnOptionsFileThatCannotBeSavedStaysAsItWas) {
    SymtallyFolders f;
    // Option 3 becomes 900 and is saved; no file may grow past 4 bytes.
    const RunResult r = f.run("<Enter>Y<Enter>3<Enter>900<Enter><Enter>Y<Enter><Up>", "/dev/null", 4);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(hasLine(r.err, "stop")) << r.err;
    EXPECT_NE(r.out.find("ERR= "), std::string::npos) << r.out;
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

}  // namespace
}  // namespace faults
