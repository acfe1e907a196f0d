// The title prompt and the start of the companion program PLEDGE.
#include <sys/stat.h>

#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

// A PLEDGE of the test's own: a script that leaves a mark and ends.
void putPledge(SymtallyRun& r, char drive, const std::string& name, const fs::path& mark) {
    const fs::path path = r.drive(drive) / name;
    writeFile(path, "#!/bin/sh\necho started > " + shellQuote(mark.string()) + "\nexit 0\n");
    ::chmod(path.c_str(), 0755);
}

TEST(Title, TheTitleScreen) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    EXPECT_EQ(r.run(""), 3);
    expectGolden("title.screen", r.screen);
}

TEST(Title, PromptAskedAgainWithoutRedrawing) {
    // A refused answer (lower-case x, shown as X Is Invalid with the tone),
    // F1 and "?" all lead back to the same prompt below the same title.
    for (const char* keys : {"x<Enter>", "<F1>", "?", "<C-A>"}) {
        SymtallyRun r;
        EXPECT_EQ(r.run(keys), 3) << keys;
        expectGolden("title.screen", r.screen);
        EXPECT_EQ(r.countEvents("tone 50 3"), std::string(keys) == "x<Enter>" ? 1 : 0) << keys;
    }
}

TEST(Title, BackEndsTheProgram) {
    for (const char* keys : {"<Up>", "+", "<C-X>"}) {
        SymtallyRun r;
        EXPECT_EQ(r.run(keys), 0) << keys;
        expectGolden("end_program.screen", r.screen);
    }
}

TEST(Title, PledgeMissingThenEnter) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    EXPECT_EQ(r.run(" <Enter>"), 3);
    expectGolden("pledge_missing.screen", r.screen);
    EXPECT_FALSE(r.hasEvent("exec"));

    EXPECT_EQ(r.run(" <Enter><Enter>"), 3);
    EXPECT_NE(r.row(7).find("Cross Reference Options"), std::string::npos);
}

TEST(Title, PledgeStartedFromTheCurrentDriveOrB) {
    struct Case {
        char drive;
        const char* name;
    };
    for (Case c : {Case{'A', "PLEDGE"}, Case{'B', "pledge.exe"}}) {
        SymtallyRun r;
        const fs::path mark = r.root / "pledge-ran";
        putPledge(r, c.drive, c.name, mark);
        EXPECT_EQ(r.run(" <Enter>"), 0) << c.name;
        EXPECT_TRUE(r.hasEvent("exec " + (r.drive(c.drive) / c.name).string())) << r.events;
        EXPECT_EQ(readFile(mark), "started\n");
    }
}

TEST(Title, PledgeOnADrivePreferredToB) {
    SymtallyRun r;
    putPledge(r, 'A', "PLEDGE", r.root / "from-a");
    putPledge(r, 'B', "PLEDGE", r.root / "from-b");
    EXPECT_EQ(r.run(" <Enter>"), 0);
    EXPECT_TRUE(fs::exists(r.root / "from-a"));
    EXPECT_FALSE(fs::exists(r.root / "from-b"));
}

// A DOS program of that name (a diskette folder marks every file
// executable) is no program this host can start: it is passed over like a
// missing file, so PLEDGE on B: starts, or the not-available message follows.
TEST(Title, DosPledgeIsPassedOver) {
    SymtallyRun r;
    r.put('A', "TALLYOPT");
    const fs::path path = r.drive('A') / "PLEDGE.EXE";
    writeFile(path, std::string("MZ") + std::string(62, '\0'));
    ::chmod(path.c_str(), 0755);
    EXPECT_EQ(r.run(" <Enter>"), 3);
    expectGolden("pledge_missing.screen", r.screen);
    EXPECT_FALSE(r.hasEvent("exec " + path.string()));

    const fs::path mark = r.root / "pledge-ran";
    putPledge(r, 'B', "PLEDGE", mark);
    EXPECT_EQ(r.run(" <Enter>"), 0);
    EXPECT_TRUE(r.hasEvent("exec " + (r.drive('B') / "PLEDGE").string())) << r.events;
    EXPECT_EQ(readFile(mark), "started\n");
}

}  // namespace
}  // namespace symtally::e2e
