// DIRMEND against a real tool: images made by mtools, listings compared with
// what mdir and mshowfat say, and the changes read back by mtools.
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/cp437.h"
#include "support/headless_run.h"

namespace dirmend::testing {
namespace {

// Each test gets its own scratch folder holding the example image from makeExampleDisk, and is
// skipped when mtools is absent.
class MtoolsAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp stops the test body from running, so no test below needs its own
        // check for mtools.
        if (!haveMtools()) GTEST_SKIP() << "mtools is not installed; skipping the tests against mtools";
        ASSERT_TRUE(makeExampleDisk(image));
    }
    ScratchFolder dir;
    // Members are built in declaration order, so dir exists before this initializer joins a path
    // onto it; swapping the two lines would use dir before it is built.
    std::filesystem::path image = dir / "example.img";

    // The keys are fed to a headless run of the program on this fixture's image, its path
    // shell-quoted.
    Headless run(const std::string& keys) { return runHeadless(dir, keys, shellQuote(image.string())); }
};

// The 11 name cells of record `i` (0 to 63) of a directory listing screen,
// as UTF-8.
std::string listedName(const Headless& h, int i) {
    // The listing puts four records on each row from row 2, 20 columns apart; record 10, for
    // example, is row 4, columns 44 to 54.
    const std::string& row = h.rows.at(static_cast<std::size_t>(2 + i / 4));
    // The cells hold CP437 bytes, so an erased entry's leading E5h comes back as "σ".
    return platform::cp437StringToUtf8(row.substr(static_cast<std::size_t>((i % 4) * 20 + 4), 11));
}

// Names as mdir shows them ("LETTER   TXT"), made into the 11 stored
// characters.
std::vector<std::string> mdirNames(const std::string& listing) {
    std::vector<std::string> names;
    std::istringstream in(listing);
    std::string line;
    static const std::regex date(R"(\d{4}-\d\d-\d\d)");
    while (std::getline(in, line)) {
        // Lines shorter than a name and extension, and indented lines, cannot be entries.
        if (line.size() < 13 || line[0] == ' ') continue;
        if (!std::regex_search(line, date)) continue;  // an entry line, not a heading or total
        // mdir shows 8 name characters, a space, then 3 extension characters; joining them gives
        // the 11 stored characters, so "LETTER   TXT" becomes "LETTER  TXT".
        names.push_back(line.substr(0, 8) + line.substr(9, 3));
    }
    return names;
}

// The sector numbers shown from row 6 on, up to the continue prompt.
std::vector<int> listedSectors(const Headless& h) {
    std::vector<int> sectors;
    for (std::size_t r = 6; r < h.rows.size(); ++r) {
        const std::string& text = h.rows[r];
        // The "***" continue prompt ends the sector rows; sectors on later screens are not read.
        if (text.find("***") != std::string::npos) break;
        std::istringstream in(text);
        int s;
        while (in >> s) sectors.push_back(s);
    }
    return sectors;
}

// mshowfat's clusters ("::/NAME <2-7> <14>") as sectors.
std::vector<int> mshowfatSectors(const std::string& output) {
    std::vector<int> sectors;
    // The second group is optional, so "<14>" counts as the range 14 to 14.
    static const std::regex range(R"(<(\d+)(?:-(\d+))?>)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), range); it != std::sregex_iterator(); ++it) {
        const int first = std::stoi((*it)[1]);
        const int last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
        // Cluster 2 is sector 7, so a cluster maps to its sector by adding 5; "<2-3>" gives 7 and
        // 8.
        for (int c = first; c <= last; ++c) sectors.push_back(c + 5);
    }
    return sectors;
}

TEST_F(MtoolsAgreement, ListingShowsWhatMdirShowsAndTheErasedEntries) {
    const Headless h = run("2");
    ASSERT_EQ(h.rows.size(), 25u);
    std::vector<std::string> active;
    for (int i = 0; i < 64; ++i) {
        const std::string name = listedName(h, i);
        // Erased records, shown with "σ", and empty ones are left out, so the rest must match mdir
        // -a in order.
        if (name.starts_with("σ") || name == std::string(11, ' ')) continue;
        active.push_back(name);
    }
    // mdir does not show the volume label among its entries, yet it is the first record of the
    // listing.
    std::vector<std::string> expected{"EXAMPLE    "};  // the volume label, which mdir shows apart
    for (const auto& n : mdirNames(mtools("mdir", image, "-a ::").output)) expected.push_back(n);
    EXPECT_EQ(active, expected);
    // The erased entries stay in their own slots, records 10 to 12, rather than being dropped from
    // the listing.
    EXPECT_EQ(listedName(h, 10), "σMPTY   TXT");
    EXPECT_EQ(listedName(h, 11), "σONE    TXT");
    EXPECT_EQ(listedName(h, 12), "σLD     TXT");
}

TEST_F(MtoolsAgreement, FullDirectoryListsAllSixtyFourNames) {
    const auto full = dir / "full.img";
    std::string files;
    for (int i = 1; i <= 64; ++i) {
        const std::string name = "F" + std::to_string(i) + ".DAT";
        // Each file gets a different size, i * 10 bytes.
        writeFile(dir / name, std::string(static_cast<std::size_t>(i * 10), 'x'));
        files += " " + shellQuote((dir / name).string());
    }
    // With long names turned off, each file takes a single entry, so 64 files fill all 64 root
    // records.
    ASSERT_EQ(runCommand("MTOOLS_SKIP_CHECK=1 mformat -C -f 160 -i " + shellQuote(full.string()) + " :: && "
                         "MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1 mcopy -i " + shellQuote(full.string()) + files +
                         " :: >/dev/null 2>&1").status, 0);
    const Headless h = runHeadless(dir, "2", shellQuote(full.string()));
    std::vector<std::string> listed;
    for (int i = 0; i < 64; ++i) listed.push_back(listedName(h, i));
    EXPECT_EQ(listed, mdirNames(mtools("mdir", full, "-a ::").output));
    EXPECT_EQ(listed[63], "F64     DAT");
}

TEST_F(MtoolsAgreement, SectorListsAgreeWithMshowfat) {
    const struct {
        int number;
        const char* name;
    } files[] = {{2, "LETTER.TXT"}, {3, "CHAPTER.TXT"}, {4, "PART2.DAT"}, {5, "REPORT.BAS"}, {6, "HIDDEN.DAT"},
                 {8, "READONLY.TXT"}, {9, "SECRET.SYS"}, {10, "SUB"}};
    for (const auto& f : files) {
        const Headless h = run("3 " + std::to_string(f.number) + "<Enter>");
        const std::vector<int> expected = mshowfatSectors(mtools("mshowfat", image, std::string("::") + f.name).output);
        // An empty mshowfat result would let an empty listing pass.
        ASSERT_FALSE(expected.empty()) << f.name;
        EXPECT_EQ(listedSectors(h), expected) << f.name;
    }
}

TEST_F(MtoolsAgreement, RecoveredFileIsReadBackByMtools) {
    const std::string before = readFile(image);
    // File 12 is the erased GONE.TXT; its first cluster is still free.
    const int cluster = static_cast<unsigned char>(before[3 * 512 + 11 * 32 + 26]) |
                        (static_cast<unsigned char>(before[3 * 512 + 11 * 32 + 27]) << 8);
    const std::string firstSector = before.substr(static_cast<std::size_t>((cluster + 5) * 512), 512);
    ASSERT_EQ(firstSector.substr(0, 19), "GONE.TXT LINE 0001 ");

    // The recover writes "Z" over the erased entry's first byte, so GONE.TXT comes back as
    // ZONE.TXT.
    EXPECT_EQ(run("4y 12<Enter>7").status, 0);
    EXPECT_NE(mtools("mdir", image, "-a ::").output.find("ZONE     TXT"), std::string::npos);
    const auto copied = dir / "zone.txt";
    EXPECT_EQ(mtools("mcopy", image, "-n ::ZONE.TXT " + shellQuote(copied.string())).status, 0);
    EXPECT_EQ(readFile(copied).substr(0, 512), firstSector);
    // The recovered chain is that one cluster alone.
    EXPECT_EQ(mshowfatSectors(mtools("mshowfat", image, "::ZONE.TXT").output), std::vector<int>{cluster + 5});
}

TEST_F(MtoolsAgreement, RecoverRefusesASectorAnotherFileNowUses) {
    // File 13 is the erased OLD.TXT, whose first sector SUB\NEW.TXT now holds.
    const std::string before = readFile(image);
    const Headless h = run("4y 13<Enter>");
    // The key script ends at the refusal's key wait, which gives status 3.
    EXPECT_EQ(h.status, 3);
    EXPECT_NE(h.screen.find(" FIRST SECTOR NOW BELONGS TO ANOTHER FILE. NO ACTION TAKEN."), std::string::npos);
    EXPECT_EQ(readFile(image), before);
}

TEST_F(MtoolsAgreement, HideAndUncoverAsMtoolsSeesThem) {
    auto attributes = [&](const char* name) {
        const std::string line = mtools("mattrib", image, std::string("::") + name).output;
        // mattrib prints its flags before the "::" of the name, so cutting there leaves only the
        // flags.
        return line.substr(0, line.find("::"));
    };
    auto plainMdir = [&] { return mtools("mdir", image, "::").output; };

    ASSERT_NE(plainMdir().find("READONLY TXT"), std::string::npos);
    // Plain mdir, without -a, omits hidden files; the hide must also clear the read-only flag, as
    // the check on 'R' below expects.
    EXPECT_EQ(run("6y 8<Enter>7").status, 0);
    EXPECT_EQ(plainMdir().find("READONLY TXT"), std::string::npos);
    EXPECT_NE(attributes("READONLY.TXT").find('H'), std::string::npos);
    EXPECT_EQ(attributes("READONLY.TXT").find('R'), std::string::npos);

    ASSERT_EQ(plainMdir().find("HIDDEN   DAT"), std::string::npos);
    EXPECT_EQ(run("5y 6<Enter>7").status, 0);
    EXPECT_NE(plainMdir().find("HIDDEN   DAT"), std::string::npos);
    EXPECT_EQ(attributes("HIDDEN.DAT").find('H'), std::string::npos);
}

TEST_F(MtoolsAgreement, LabelAndSubdirectoryKeepTheirKind) {
    const std::string before = readFile(image);
    // File 1 is the volume label and file 10 is SUB; both hide and uncover must refuse them and
    // leave every byte unchanged.
    for (const char* keys : {"6y 1<Enter>", "6y 10<Enter>", "5y 10<Enter>"}) {
        const Headless h = run(keys);
        EXPECT_EQ(h.status, 3) << keys;
        EXPECT_NE(h.screen.find(" VOLUME LABEL OR SUBDIRECTORY SELECTED. NO ACTION TAKEN."), std::string::npos) << keys;
        EXPECT_EQ(readFile(image), before) << keys;
    }
    // SUB must still be a folder to mtools once the refused attempts are done.
    EXPECT_NE(mtools("mdir", image, "::SUB").output.find("<DIR>"), std::string::npos);
}

}  // namespace
}  // namespace dirmend::testing
