// dirmend --list and --sectors: read-only text for scripts, checked side by
// side with mdir -a, mattrib, mshowfat and fsck.fat -n on images made by
// mtools, clean and damaged.
#include <sstream>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::runProgram;

// Byte offset of root slot i, counted from 0: sector 3 times 512, plus 32 bytes per slot. Slot 13,
// for example, starts at 1536 + 416 = 1952.
constexpr std::size_t entryAt(int i) { return 3 * 512 + 32 * static_cast<std::size_t>(i); }

// Stores a 12-bit value as entry n of allocation table copy `copy`, which starts at byte 512 ×
// copy, so copies 1 and 2 are the first two sectors after the boot sector. Entry n lies in the
// little-endian 16-bit word at byte n + n/2. Entry 5 is at byte 7, entry 6 at byte 9.
void setFat(std::string& image, int copy, int n, int value) {
    const std::size_t p = 512 * static_cast<std::size_t>(copy) + static_cast<std::size_t>(n + n / 2);
    unsigned w = static_cast<unsigned char>(image[p]) | (static_cast<unsigned char>(image[p + 1]) << 8);
    // Odd entries take the high 12 bits and keep the low nibble, which belongs to the entry
    // before. Even entries take the low 12 bits and keep the top nibble, which belongs to the
    // entry after. Setting entry 6 to 5 therefore leaves entry 7 as it was.
    w = n % 2 ? (w & 0x000Fu) | (static_cast<unsigned>(value) << 4) : (w & 0xF000u) | static_cast<unsigned>(value);
    image[p] = static_cast<char>(w & 0xFF);
    image[p + 1] = static_cast<char>(w >> 8);
}

// std::getline drops an empty last piece, so a trailing tab is added back as an empty field:
// "a\tb\t" gives {"a", "b", ""}. Newline-split text gets no empty last line: "x\ny\n" gives {"x",
// "y"}. Empty text gives no parts.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    if (!text.empty() && text.back() == by && by != '\n') parts.push_back("");
    return parts;
}

// Runs the built program with one option and the image path. The output and status come back in a
// RunResult.
RunResult list(const fs::path& image, const std::string& option = "--list") {
    return runProgram(DIRMEND_BIN, {option, image.string()});
}

RunResult sectors(const fs::path& image, int number) {
    return runProgram(DIRMEND_BIN, {"--sectors", std::to_string(number), image.string()});
}

// The -n option makes fsck.fat only check, never repair, and all its output is thrown away. Only
// the exit status counts: 0 on the clean diskette, nonzero for every damage case.
int fsck(const fs::path& image) {
    return runCommand("fsck.fat -n " + shellQuote(image.string()) + " >/dev/null 2>&1").status;
}

// Skips the test when mtools or fsck.fat is missing. Otherwise every test gets a fresh scratch
// folder holding a newly made example diskette.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveMtools() || runCommand("command -v fsck.fat >/dev/null").status != 0)
            GTEST_SKIP() << "mtools and dosfstools are needed";
        ASSERT_TRUE(makeExampleDisk(image));
    }
    // Must stay declared before `image`, whose initializer builds its path from `dir`.
    ScratchFolder dir;
    fs::path image = dir / "example.img";
};

TEST_F(Listing, ACleanDisketteAgreesWithMtoolsAndFsck) {
    const std::string before = readFile(image);
    const RunResult r = list(image);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = split(r.out, '\n');
    // There are 64 slot lines, one blank line and one check summary. The output ends with a
    // newline, which adds no empty 67th part.
    ASSERT_EQ(lines.size(), 66u) << r.out;
    EXPECT_EQ(lines[64], "");
    EXPECT_EQ(lines[65], "check: nothing found");
    EXPECT_EQ(fsck(image), 0);

    // Every active file as mdir -a names it, with mattrib's letters and
    // mshowfat's clusters.
    int files = 0;
    for (int i = 0; i < 64; ++i) {
        const std::vector<std::string> f = split(lines[static_cast<std::size_t>(i)], '\t');
        // Each slot line has 10 tab-separated fields. Fields 1 and 2 hold the padded name and
        // extension, 3 the state and 4 the attribute letters. Field 5 is the first cluster and 7
        // the cluster count; the last two hold a recovery message and chance.
        ASSERT_EQ(f.size(), 10u) << lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(f[0], std::to_string(i + 1));
        // Only active entries without V are compared with mtools; volume labels and erased or
        // empty slots are skipped.
        if (f[3] != "active" || f[4].find('V') != std::string::npos) continue;
        ++files;
        // The padded fields are cut at the first blank and joined with a dot, so "LETTER  " and
        // "TXT" become LETTER.TXT, the name mattrib and mshowfat take.
        std::string name = f[1].substr(0, f[1].find(' '));
        const std::string ext = f[2].substr(0, f[2].find(' '));
        if (!ext.empty()) name += "." + ext;
        EXPECT_NE(mtools("mdir", image, "-a ::").output.find(f[1] + " " + f[2]), std::string::npos) << name;
        const std::string attrib = mtools("mattrib", image, "::" + name).output;
        // For each of R, H, S and A, the letter must be in field 4 exactly when mattrib prints it
        // before the "::" path.
        for (char letter : std::string("RHSA"))
            EXPECT_EQ(f[4].find(letter) != std::string::npos,
                      attrib.substr(0, attrib.find("::")).find(letter) != std::string::npos)
                << name << " " << letter << ": " << attrib;
        const std::string showfat = mtools("mshowfat", image, "::" + name).output;
        int clusters = 0;
        // mshowfat shows the chain as <a-b> ranges or single <a> clusters; splitting at '<' gives
        // one piece per range. "<5-6>" counts 6 - 5 + 1 = 2 clusters, and "<2>" counts 1. A dash
        // found after the '>' is not part of the range.
        for (const std::string& range : split(showfat.substr(showfat.find('<')), '<')) {
            if (range.empty()) continue;
            const std::size_t dash = range.find('-');
            clusters += dash == std::string::npos || dash > range.find('>')
                            ? 1
                            : std::stoi(range.substr(dash + 1)) - std::stoi(range) + 1;
        }
        EXPECT_EQ(f[7], std::to_string(clusters)) << name << ": " << showfat;
        // The first cluster is the number right after the first '<'.
        EXPECT_EQ(f[5], std::to_string(std::stoi(showfat.substr(showfat.find('<') + 1)))) << name;
    }
    EXPECT_EQ(files, 9);
    // The erased entries with their chances of recovery.
    EXPECT_EQ(lines[10], "11\tσMPTY   \tTXT\terased\t-----A\t0\t0\t0\tFILE HAS NO VALID FIRST SECTOR\tLOST");
    EXPECT_EQ(lines[11].substr(lines[11].find("\tyes")), "\tyes\tGOOD");
    EXPECT_EQ(lines[12].substr(lines[12].find("\tFIRST")), "\tFIRST SECTOR NOW BELONGS TO ANOTHER FILE\tLOST");
    EXPECT_EQ(lines[13], "14\t        \t   \tempty\t------\t0\t0\t0\t-\t-");
    // A piece of a long name is no file with the attributes RHSV.
    std::string longName = readFile(image);
    // Overwrites the 11 name bytes and the attribute byte of slot 14 with attribute 0Fh. The
    // length argument keeps the embedded zero bytes, which a bare literal would cut short at the
    // first '\0'.
    longName.replace(entryAt(13), 12, std::string("A\x62\0o\0o\0k\0.\0\x0F", 12));
    writeFile(image, longName);
    EXPECT_EQ(split(list(image).out, '\n').at(13), "14\t\t\tlong-name\t\t\t\t\t-\t-");
    // Puts the clean image back, so the read-only checks below compare against the untouched
    // bytes.
    writeFile(image, before);
    // Read-only: nothing written, no undo backup.
    EXPECT_EQ(readFile(image), before);
    EXPECT_FALSE(fs::exists(image.string() + ".undo"));
}

// Each case damages a fresh copy of the clean image. Table damage goes into both copies alike, so
// that only the intended finding appears; "copies differ" changes copy 2 alone. Bytes 26 and 28 of
// an entry start its first cluster and size. The size case puts 10h in the second size byte, which
// adds 4096 bytes; 4140 bytes at 512 per cluster need ceil(4140 / 512) = 9 clusters.
TEST_F(Listing, DamageFoundAsFsckFindsIt) {
    // LETTER.TXT is file 2, one cluster (2); PART2.DAT file 4 (5, 6).
    const std::string clean = readFile(image);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string finding;
    } cases[] = {
        {"cross-link", [](std::string& i) { setFat(i, 1, 2, 5); setFat(i, 2, 2, 5); },
         "check: slot 2 and slot 4 (PART2   DAT) share cluster 5"},
        {"loop", [](std::string& i) { setFat(i, 1, 6, 5); setFat(i, 2, 6, 5); },
         "check: slot 4 (PART2   DAT): chain loops back to cluster 5"},
        {"outside the disk", [](std::string& i) { setFat(i, 1, 6, 0x150); setFat(i, 2, 6, 0x150); },
         "check: slot 4 (PART2   DAT): chain leads to 150h, outside clusters 2 to 314"},
        {"a free cluster in a chain", [](std::string& i) { setFat(i, 1, 5, 0); setFat(i, 2, 5, 0); },
         "check: slot 4 (PART2   DAT): cluster 5 of its chain is marked free"},
        {"size", [](std::string& i) { i[entryAt(1) + 29] = 0x10; },
         "check: slot 2 (LETTER  TXT): size 4140 bytes needs 9 clusters, its chain has 1"},
        {"copies differ", [](std::string& i) { setFat(i, 2, 100, 0xFFF); },
         "check: allocation table copies 1 and 2 differ at 1 entries (first: cluster 100)"},
        {"layout", [](std::string& i) { i[17] = 16; },
         "check: layout not 160K single-sided: boot sector: 16 directory entries, not 64"},
        // Found by fsck.fat only, before the check walked every chain and
        // judged every entry.
        {"sector size", [](std::string& i) { i[11] = 0; i[12] = 4; },
         "check: layout not 160K single-sided: boot sector: 1024 bytes per sector, not 512"},
        {"lost chain", [](std::string& i) { setFat(i, 1, 100, 0xFFF); setFat(i, 2, 100, 0xFFF); },
         "check: 1 cluster is marked in use but no file or folder reaches it (lost chains; first: cluster 100)"},
        {"one name twice", [](std::string& i) { i.replace(entryAt(3), 11, "LETTER  TXT"); },
         "check: slot 4 (LETTER  TXT): the same name as slot 2 in one folder"},
        {"a name DOS does not allow", [](std::string& i) { i[entryAt(1) + 1] = '?'; },
         "check: slot 2 (L?TTER  TXT): a name that DOS does not allow"},
        {"a dot entry in the root", [](std::string& i) { i.replace(entryAt(7), 11, ".          "); },
         "check: slot 8 (.          ): a \".\" entry in the root folder"},
        {"a label with a cluster", [](std::string& i) { i[entryAt(0) + 26] = 7; },
         "check: slot 1 (EXAMPLE    ): a volume label with first cluster 7"},
        {"a folder with a size", [](std::string& i) { i[entryAt(9) + 29] = 2; },
         "check: slot 10 (SUB        ): a folder with a size (512 bytes)"},
        {"a folder without a cluster", [](std::string& i) { i[entryAt(9) + 26] = 0; },
         "check: slot 10 (SUB        ): a folder without a first cluster"},
        {"a file in a folder cross-linked into a root file",
         [](std::string& i) {
             // SUB (cluster 45, sector 50) gets INNER.TXT, its chain running
             // into LETTER.TXT's cluster 2.
             const std::size_t inner = 50 * 512 + 2 * 32;
             // The 11-byte name and 21 zero bytes fill one 32-byte entry. It goes at sector 50 +
             // 64 bytes, the third slot of SUB.
             i.replace(inner, 32, std::string("INNER   TXT", 11) + std::string(21, '\0'));
             i[inner + 26] = 2;
             i[inner + 28] = 100;
         },
         "check: slot 2 and SUB\\INNER.TXT share cluster 2"},
    };
    // Each damaged image must give status 1 and the exact finding line. fsck.fat must object as
    // well, and the image must stay byte for byte as damaged.
    for (const Case& c : cases) {
        std::string damaged = clean;
        c.damage(damaged);
        writeFile(image, damaged);
        const RunResult r = list(image);
        EXPECT_EQ(r.status, 1) << c.what;
        // When the finding is missing, the message prints the output from the blank line on, which
        // is the check section.
        EXPECT_NE(r.out.find(c.finding + "\n"), std::string::npos) << c.what << "\n" << r.out.substr(r.out.find("\n\n"));
        EXPECT_NE(fsck(image), 0) << c.what << ": fsck.fat found nothing";
        EXPECT_EQ(readFile(image), damaged) << c.what;
    }
}

// --sectors prints 4-column fields, 20 to a line. The first 80 characters must equal screen row 6
// of selection 3, read from CP437.
TEST_F(Listing, SectorsAsTheSectorListingShowsThem) {
    const RunResult chapter = sectors(image, 3);
    EXPECT_EQ(chapter.status, 0);
    EXPECT_EQ(chapter.out,
              "   8   9  12  13  14  15  16  17  18  19  20  21  22  23  24  25  26  27  28  29\n"
              "  30  31  32  33  34  35  36  37  38  39\n");
    const RunResult letter = sectors(image, 2);
    EXPECT_EQ(letter.out, "   7\n");
    // What selection 3 shows on the screen, row for row.
    const Headless h = runHeadless(dir, "3 3<Enter>", shellQuote(image.string()));
    EXPECT_EQ(platform::cp437StringToUtf8(h.rows.at(6)), chapter.out.substr(0, 80));

    std::string looped = readFile(image);
    // Cluster 6 of PART2.DAT now points back to 5, a loop in copy 1 only. The output must begin
    // with sectors 10 and 11 twice, end with the damage notice and give status 1.
    setFat(looped, 1, 6, 5);
    writeFile(image, looped);
    const RunResult loop = sectors(image, 4);
    EXPECT_EQ(loop.status, 1);
    EXPECT_EQ(loop.out.substr(0, 16), "  10  11  10  11");
    EXPECT_NE(loop.out.find("\nFILE CHAIN DAMAGED. LISTING ENDS HERE.\n"), std::string::npos);
}

TEST_F(Listing, RefusalsAndUnreadableImages) {
    ScratchFolder other;
    // 163840 bytes is the size a 160K image must have. The blank image has that size but holds
    // only zeros; the short one is 1000 bytes.
    writeFile(other / "blank.img", std::string(163840, '\0'));
    writeFile(other / "short.img", std::string(1000, '\0'));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"--sectors", "0", image.string()}, 2, "dirmend: '--sectors 0' is not a file number from 1 to 64"},
        {{"--sectors", "65", image.string()}, 2, "dirmend: '--sectors 65' is not a file number from 1 to 64"},
        {{"--list", "--undo", image.string()}, 2, "dirmend: only one of --list, --sectors, --undo, --undelete, --map and --picture at a time"},
        {{"--list"}, 2, "dirmend: no diskette image in the default drive"},
        {{"--list", (other / "missing.img").string()}, 2, "No such file or directory"},
        {{"--list", (other / "short.img").string()}, 2, "1000 bytes, but a 160K diskette image holds 163840"},
        {{"--sectors", "1", (other / "short.img").string()}, 2, "1000 bytes"},
        {{"--undo", (other / "blank.img").string()}, 1, "blank.img.undo: no change is kept: nothing to undo"},
    };
    // Each refusal gives its status, one single line on stderr naming the cause, and nothing on
    // stdout.
    for (const Case& c : cases) {
        const RunResult r = runProgram(DIRMEND_BIN, c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace dirmend::testing
