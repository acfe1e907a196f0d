// The engine on its own: the scanner, the table and the report driven
// through a stand-in for its host, with no screen, keyboard or error trap.
// What the stand-in sees (progress, stop checks, failures) and what it
// decides are the whole of what the engine needs from outside.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/byte_file.h"
#include "devices/text_file.h"
#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/printing.h"
#include "symtally/engine/program_listing.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/report.h"
#include "symtally/engine/reserved_words.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace symtally {
namespace {

using test_support::readFile;
using test_support::writeFile;

const std::string fixtures = ENGINE_FIXTURES;

struct StopRequested {};

// Records what the engine asks of its host; the clock stands still, the
// printer is a print file, and failures get the decisions a test plans.
class StandInHost : public EngineHost {
public:
    explicit StandInHost(const std::string& printFile, std::vector<platform::PrinterFault> faults = {})
        : printer_(printFile, std::move(faults)) {}

    bool showsProgress() const override { return showProgress; }
    void progress(std::string_view text) override { progressTexts.emplace_back(text); }
    void stopCheck() override {
        ++stopChecks;
        if (stopChecks == stopAt) throw StopRequested{};
    }
    FailureDecision failure(int code, int place, const std::string& sourceName) override {
        failures.push_back({code, place, sourceName});
        return decision;
    }
    std::string timeOfDay() override { return "10:15:20"; }
    std::string todayDate() override { return "12/05/83"; }
    platform::Printer& printer() override { return printer_; }

    struct Failure {
        int code, place;
        std::string sourceName;
        bool operator==(const Failure&) const = default;
    };
    bool showProgress = true;
    std::vector<std::string> progressTexts;
    int stopChecks = 0;
    int stopAt = -1;
    std::vector<Failure> failures;
    FailureDecision decision = FailureDecision::skip;

private:
    platform::Printer printer_;
};

struct Bench {
    test_support::ScratchFolder folder{"engine-host"};
    platform::Drives drives;
    std::unique_ptr<StandInHost> host;
    std::unique_ptr<EngineState> engine = std::make_unique<EngineState>();

    explicit Bench(std::vector<platform::PrinterFault> faults = {}) {
        drives.map('A', folder.path().string());
        host = std::make_unique<StandInHost>((folder.path() / "print.prn").string(), std::move(faults));
        writeFile(folder.path() / "TALLYWDS.DAT", readFile(DELIVERED_WORDS_FILE));
        platform::TextFileReader words;
        EXPECT_EQ(words.open(drives, 'A', "TALLYWDS.DAT"), 0);
        readReservedWords(*host, words, engine->words);
    }
    // One program's turn as a run gives it: the listing, then a form feed
    // with its line end.
    void list(const std::string& name, const std::string& source, const RunEntry& entry) {
        writeFile(folder.path() / name, source);
        platform::ByteFileReader file;
        ASSERT_EQ(file.open(drives, 'A', name), 0);
        ProgramReader program(file);
        PrintProgramListing(*host, *engine, program, entry);
        PrintFormFeedCharacter(*host, place::formFeed);
        PrintLine(*host, "", place::formFeed);
    }
    std::string printed() const { return readFile(folder.path() / "print.prn"); }
};

// The engine alone prints the same bytes as the interactive program's run
// of the same two entries (kept in the golden file).
TEST(EngineHost, PrintsTheLedgerWithoutAScreen) {
    Bench b;
    const std::string ledger = readFile(fixtures + "/LEDGER.BAS");
    b.list("LEDGER.BAS", ledger, {"LEDGER.BAS", "1    ", "65529"});
    b.list("LEDGER.BAS", ledger, {"LEDGER.BAS", "400  ", "820  "});
    PrintFormFeedCharacter(*b.host, place::finalFormFeed);
    EXPECT_EQ(b.printed(), readFile(fixtures + "/LEDGER.PRN"));
    EXPECT_TRUE(b.host->failures.empty());

    // Without a screen the engine builds no progress texts at all.
    Bench quiet;
    quiet.host->showProgress = false;
    quiet.list("LEDGER.BAS", ledger, {"LEDGER.BAS", "1    ", "65529"});
    EXPECT_EQ(quiet.host->progressTexts, std::vector<std::string>{" Printing Program Title"});
}

TEST(EngineHost, ReportsProgressAndChecksForAStopAtEveryStep) {
    Bench b;
    b.list("P.BAS", "10 A=1\r\n20 B=A\r\n30 C=1\r\n", {"P.BAS", "20   ", "25   "});
    const std::vector<std::string> expected = {
        " Printing Program Title",   "  Reading Line No.  10",     "  Processing Line No.  20",
        "  Printing Reference = A", "  Printing Reference = B",
    };
    EXPECT_EQ(b.host->progressTexts, expected);
    // After the title, before each of the three lines read, before each key.
    EXPECT_EQ(b.host->stopChecks, 1 + 3 + 2);

    // A stop asked for during the scan ends it there: nothing after the
    // column header is printed.
    Bench stopped;
    stopped.host->stopAt = 3;  // before the second line
    EXPECT_THROW(stopped.list("P.BAS", "10 A=1\r\n20 B=A\r\n", {"P.BAS", "1    ", "65529"}), StopRequested);
    EXPECT_TRUE(stopped.printed().ends_with(std::string(62, '-') + "\r\n"));
    EXPECT_EQ(stopped.engine->table.symbolCount, 1);
}

TEST(EngineHost, HandsFailuresToTheHostWithTheirPlace) {
    // A key beyond the 1,499 the table holds.
    Bench full;
    std::string source;
    for (int i = 0; i < 1500; ++i) source += std::to_string(i + 1) + " N" + std::to_string(i) + "=0\r\n";
    full.list("FULL.BAS", source, {"FULL.BAS", "1    ", "65529"});
    ASSERT_EQ(full.host->failures.size(), 1u);
    EXPECT_EQ(full.host->failures[0], (StandInHost::Failure{failure::tableFull, place::addReference, ""}));
    EXPECT_EQ(full.engine->table.symbolCount, maxReferenceKeys);

    // A page's form feed that times out: the host's decision to skip it
    // leaves the page header right after the 40th line.
    Bench timeout({{platform::PrinterFault::formFeed, 1, 1}});
    source.clear();
    for (int i = 1; i <= 41; ++i) source += std::to_string(i * 10) + " N" + std::to_string(100 + i) + "=0\r\n";
    timeout.list("P.BAS", source, {"P.BAS", "1    ", "65529"});
    EXPECT_EQ(timeout.host->failures,
              (std::vector<StandInHost::Failure>{{failure::deviceTimeOut, place::pageFormFeed, ""}}));
    std::string fortieth = "N140" + std::string(11, ' ') + "400  ";
    fortieth.resize(78, ' ');
    EXPECT_NE(timeout.printed().find(fortieth + "\r\nP.BAS - Cross Reference"), std::string::npos);
}

}  // namespace
}  // namespace symtally
