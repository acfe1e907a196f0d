// dirmend --undelete N --to PATH on diskettes whose files mtools wrote and
// deleted: what comes back is judged cluster by cluster against the bytes
// the generator wrote and the clusters mshowfat gives the live files.
#include <gtest/gtest.h>

#include "support/erased_files_disk.h"
#include "support/headless_run.h"
#include "support/image_builder.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::runProgram;

// Splits one line of --list output at its tabs, keeping an empty field that lies between two tabs;
// a tab at the very end adds no empty last field.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '\t');) f.push_back(part);
    return f;
}

// One field list per root slot, read until the first empty line; the exit status is not looked at.
// The fields used below are [1] name, [2] extension, [3] state, [5] first cluster, [6] size and
// [9] grade.
std::vector<std::vector<std::string>> slots(const fs::path& image) {
    const RunResult r = runProgram(DIRMEND_BIN, {"--list", image.string()});
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line) && !line.empty();) lines.push_back(fields(line));
    return lines;
}

// Numbers run from 1, so slot i is file i + 1; a `to` of "-" sends the bytes to standard output.
RunResult undelete(const fs::path& image, int number, const fs::path& to) {
    return runProgram(DIRMEND_BIN, {"--undelete", std::to_string(number), "--to", to.string(), image.string()});
}

// When `s` is all blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole string
// is erased.
std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

class Undelete : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp stops the test body from running, so no test here calls mtools without
        // it.
        if (!haveMtools()) GTEST_SKIP() << "mtools is needed";
    }
    ScratchFolder dir;
    fs::path image = dir / "disk.img";
};

TEST_F(Undelete, GeneratedDisksGiveBackWhatTheirClustersStillHold) {
    std::map<std::string, int> seen;  // grades, and files that came back whole
    for (int seed = 0; seed < generatedDiskCount(8); ++seed) {
        const GeneratedDisk disk = generateErasedFilesDisk(image, dir.path(), static_cast<unsigned>(seed));
        std::set<int> taken;
        // Every cluster a live file or SUB holds when generation ends; these are the clusters an
        // undelete must give back as zeros.
        for (const auto& [name, clusters] : disk.live) taken.insert(clusters.begin(), clusters.end());
        // Kept so the end of each seed can check that undelete only reads the image.
        const std::string before = readFile(image);
        const auto lines = slots(image);
        ASSERT_EQ(lines.size(), 64u) << "seed " << seed;
        for (int i = 0; i < 64; ++i) {
            const std::vector<std::string>& f = lines[static_cast<std::size_t>(i)];
            if (f.size() < 10 || f[3] != "erased") continue;
            // The erased name begins with the sigma's two UTF-8 bytes, so "σ03     " and "DAT"
            // give "03.DAT", the key generateErasedFilesDisk uses.
            const std::string key = trimmed(f[1].substr(2)) + "." + trimmed(f[2]);  // after the sigma's 2 bytes
            const std::string what = "seed " + std::to_string(seed) + " file " + std::to_string(i + 1) + " " + key;
            ASSERT_EQ(disk.deleted.count(key), 1u) << what;
            const DeletedFile& gone = disk.deleted.at(key);
            const int first = std::stoi(f[5]);
            const long size = std::stol(f[6]);
            ASSERT_EQ(size, static_cast<long>(gone.content.size())) << what;
            if (size > 0) {
                // An empty file had no cluster, so front() is only read when the size is above 0.
                ASSERT_EQ(first, gone.clusters.front()) << what;
            }

            // The grade by the rule, over the clusters mshowfat gives the
            // live files.
            const long needed = (size + 511) / 512;
            std::string grade = "GOOD";
            // A 1500-byte file needs (1500 + 511) / 512 = 3 clusters. It is LOST when its first
            // cluster is unusable and PARTIAL when any later one of first+1, first+2 is past 314
            // or taken.
            if (size == 0 || first < 2 || first > 314 || taken.count(first)) grade = "LOST";
            for (long k = 1; k < needed && grade == "GOOD"; ++k)
                if (first + k > 314 || taken.count(static_cast<int>(first + k))) grade = "PARTIAL";
            EXPECT_EQ(f[9], grade) << what;

            const fs::path out = dir / ("out" + std::to_string(seed) + "-" + std::to_string(i));
            const RunResult r = undelete(image, i + 1, out);
            // Only GOOD exits with 0; PARTIAL and LOST both exit with 1.
            EXPECT_EQ(r.status, grade == "GOOD" ? 0 : 1) << what << ": " << r.err;
            ++seen[grade];
            if (grade == "LOST") {
                // A LOST file must leave no output file at all.
                EXPECT_FALSE(fs::exists(out)) << what;
                continue;
            }
            const std::string back = readFile(out);
            ASSERT_EQ(back.size(), static_cast<std::size_t>(size)) << what;
            // Cluster by cluster: zeros where a live file is, the file's own
            // bytes where the cluster was its own and nothing wrote over it.
            bool whole = true;
            // Slice k is read as cluster first + k, the contiguous run the grade assumes; substr
            // shortens the last slice to the bytes that remain.
            for (long k = 0; k < needed; ++k) {
                const int c = static_cast<int>(first + k);
                const std::size_t at = static_cast<std::size_t>(k) * 512;
                const std::string part = back.substr(at, 512);
                if (c > 314 || taken.count(c)) {
                    EXPECT_EQ(part, std::string(part.size(), '\0')) << what << " cluster " << c;
                    whole = false;
                } else if (static_cast<std::size_t>(k) < gone.clusters.size() &&
                           gone.clusters[static_cast<std::size_t>(k)] == c && !gone.writtenOver.count(c)) {
                    EXPECT_EQ(part, gone.content.substr(at, 512)) << what << " cluster " << c;
                } else {
                    whole = false;  // the file lay elsewhere, or a later deleted file wrote here
                }
            }
            // Counts GOOD files whose every cluster was checked against the written bytes.
            if (whole && grade == "GOOD") ++seen["whole"];
            if (grade == "PARTIAL") {
                EXPECT_NE(r.err.find(" is PARTIAL: bytes "), std::string::npos) << r.err;
            }
        }
        ASSERT_EQ(readFile(image), before) << "seed " << seed << ": the image was written";
        EXPECT_FALSE(fs::exists(image.string() + ".undo"));
    }
    // Across all the seeds, each grade and a wholly checked file must have occurred at least once,
    // so no branch above went untested.
    for (const char* kind : {"GOOD", "PARTIAL", "LOST", "whole"}) EXPECT_GT(seen[kind], 0) << kind;
}

TEST_F(Undelete, SaysWhatIsMissingAndWritesOnlyANewFile) {
    // File 1, ONE.TXT, 1500 bytes from cluster 10, its third cluster now
    // LIVE.TXT's; file 3 is GOOD; file 4 erased and empty; file 5 active.
    ImageBuilder b;
    // Slot 0 is file 1: sectors 10 to 12 hold a, b and c, but cluster 12 becomes LIVE.TXT's, so
    // 1500 - 1024 = 476 bytes come back as zeros.
    b.file(0, "\xE5ONE    TXT", 0x20, 10, 1500).sector(10, 'a').sector(11, 'b').sector(12, 'c');
    b.file(1, "LIVE    TXT", 0x20, 12, 100).fat(12, 0xFFF);
    // 600 bytes from cluster 20: 512 of 'g' and then 88 of 'h' from cluster 21.
    b.file(2, "\xE5OOD    TXT", 0x20, 20, 600).sector(20, 'g').sector(21, 'h');
    // With size 0 the rule grades it LOST whatever its first cluster is.
    b.file(3, "\xE5MPTY   TXT", 0x20, 0, 0);
    writeFile(image, b.bytes());
    const fs::path out = dir / "one.txt";

    const RunResult partial = undelete(image, 1, out);
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.err, "dirmend: " + image.string() +
                               ": file 1 (σONE.TXT) is PARTIAL: bytes 1024 to 1499 are missing (their clusters hold "
                               "other files now, or lie past the end of the diskette); written as zeros\n");
    EXPECT_EQ(readFile(out), std::string(512, 'a') + std::string(512, 'b') + std::string(476, '\0'));

    // An existing name, a link included, is never replaced or followed.
    fs::create_symlink(dir / "target", dir / "link");
    // The first path already holds the PARTIAL output and the second is a link to a name that does
    // not exist; both must fail with status 2.
    for (const fs::path& there : {out, dir / "link"}) {
        const RunResult again = undelete(image, 3, there);
        EXPECT_EQ(again.status, 2) << there;
        EXPECT_EQ(again.err, "dirmend: " + there.string() + ": File exists\n");
    }
    EXPECT_FALSE(fs::exists(dir / "target"));
    // Still the 1500 bytes of the PARTIAL run, so the refused runs did not touch the file.
    EXPECT_EQ(readFile(out).size(), 1500u);

    const RunResult good = runProgram(DIRMEND_BIN, {"--undelete", "3", "--to", "-", image.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, std::string(512, 'g') + std::string(88, 'h'));
    EXPECT_EQ(good.err, "");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--undelete", "4", "--to", (dir / "x").string(), image.string()}, 1,
         "file 4 (σMPTY.TXT) is LOST: its size is 0; nothing written"},
        {{"--undelete", "2", "--to", (dir / "x").string(), image.string()}, 1,
         "file 2 (LIVE.TXT): not an erased file; nothing written"},
        {{"--undelete", "65", "--to", (dir / "x").string(), image.string()}, 2,
         "dirmend: '--undelete 65' is not a file number from 1 to 64"},
        {{"--to", (dir / "x").string(), image.string()}, 2, "dirmend: --to goes with --undelete N"},
        {{"--undelete", "1", "--list", "--to", (dir / "x").string(), image.string()}, 2, "only one of"},
        {{"--undelete", "1", "--to", (dir / "nofolder" / "x").string(), image.string()}, 2,
         "nofolder/x: No such file or directory"},
    };
    // Each run is checked on its status and on a part of its message, and none of them may create
    // x.
    for (const Case& c : cases) {
        const RunResult r = runProgram(DIRMEND_BIN, c.args);
        EXPECT_EQ(r.status, c.status) << c.err << ": " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
    // The image must still match the builder byte for byte after every run above.
    EXPECT_EQ(readFile(image), b.bytes());
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

}  // namespace
}  // namespace dirmend::testing
