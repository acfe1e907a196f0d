// dirmend --map: every cell of the text map against mshowfat's clusters of
// the live files and --list's grades of the erased ones, on generated
// diskettes; and the marks of damage on a diskette built byte by byte.
#include <cairo.h>

#include <gtest/gtest.h>

#include "dirmend/disk_picture.h"

#include "support/erased_files_disk.h"
#include "support/headless_run.h"
#include "support/image_builder.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::runProgram;

struct TextMap {
    std::vector<std::string> lines;
    std::map<std::string, char> keyOf;  // file name as the key shows it

    // The cell of sector s: 16 sectors a row from line 1, a blank after 8.
    char cell(int s) const {
        const int i = s % 16;
        return lines.at(static_cast<std::size_t>(1 + s / 16)).at(static_cast<std::size_t>(4 + i + (i >= 8)));
    }
};

TextMap readMap(const std::string& out) {
    TextMap map;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) map.lines.push_back(line);
    for (std::size_t r = 1; r <= 20 && r < map.lines.size(); ++r) {
        for (std::size_t at = 23; at + 2 < map.lines[r].size(); at += 19) {
            std::string entry = map.lines[r].substr(at, 18);
            entry.erase(entry.find_last_not_of(' ') + 1);
            map.keyOf[entry.substr(2)] = entry[0];
        }
    }
    return map;
}

RunResult mapOf(const fs::path& image) { return runProgram(DIRMEND_BIN, {"--map", image.string()}); }

TEST(Map, GeneratedDisksAgreeWithMshowfatAndTheGrades) {
    if (!haveMtools()) GTEST_SKIP() << "mtools is needed";
    ScratchFolder dir;
    const fs::path image = dir / "disk.img";
    for (int seed = 0; seed < generatedDiskCount(8); ++seed) {
        const GeneratedDisk disk = generateErasedFilesDisk(image, dir.path(), static_cast<unsigned>(100 + seed));
        const std::string what = "seed " + std::to_string(100 + seed);
        const RunResult r = mapOf(image);
        const RunResult listed = runProgram(DIRMEND_BIN, {"--list", image.string()});
        EXPECT_EQ(r.status, listed.status) << what;
        const TextMap map = readMap(r.out);
        ASSERT_EQ(map.lines.size(), 25u) << what << "\n" << r.out;
        for (const std::string& line : map.lines) EXPECT_LE(line.size(), 80u) << line;

        // Every cluster of a live file shows its key; of a folder, "#".
        std::map<int, char> expected;
        for (const auto& [name, clusters] : disk.live) {
            std::string shown = name;
            std::replace(shown.begin(), shown.end(), '/', '\\');
            const char key = name == "SUB" ? '#' : map.keyOf.count(shown) ? map.keyOf.at(shown) : '\0';
            ASSERT_NE(key, '\0') << what << ": " << shown << " not in the key\n" << r.out;
            for (int c : clusters) expected[c] = key;
        }
        // The free clusters of a GOOD or PARTIAL erased file: "+" or "~"
        // ("+" where a GOOD file claims it too).
        std::istringstream lines(listed.out);
        std::map<int, char> claimed;
        for (std::string line; std::getline(lines, line) && !line.empty();) {
            std::vector<std::string> f;
            std::istringstream in(line);
            for (std::string part; std::getline(in, part, '\t');) f.push_back(part);
            if (f.size() < 10 || (f[9] != "GOOD" && f[9] != "PARTIAL")) continue;
            const int first = std::stoi(f[5]);
            const long clusters = (std::stol(f[6]) + 511) / 512;
            for (int c = first; c < first + clusters && c <= 314; ++c) {
                if (expected.count(c)) continue;
                if (f[9] == "GOOD" || !claimed.count(c)) claimed[c] = f[9] == "GOOD" ? '+' : '~';
            }
        }
        expected.insert(claimed.begin(), claimed.end());
        for (int c = 2; c <= 314; ++c) {
            const char want = expected.count(c) ? expected.at(c) : '.';
            EXPECT_EQ(map.cell(c + 5), want) << what << " cluster " << c << "\n" << r.out;
        }
        EXPECT_EQ(map.cell(0), '@');
    }
}

TEST(Map, MarksTheDamageAndCountsIt) {
    ScratchFolder dir;
    const fs::path image = dir / "damaged.img";
    ImageBuilder b;
    b.file(0, "ONE     TXT", 0x20, 2, 1024).chain({2, 3});
    b.file(1, "TWO     TXT", 0x20, 4, 1024).chain({4, 3});  // shares cluster 3
    b.fat(10, 0xFFF);                                       // lost
    b.fat(11, 0xFF7);                                       // bad
    b.fat(12, 0x001);                                       // no chain holds 001h
    b.fat(13, 0xFF2);
    b.file(2, "\xE5OOD    TXT", 0x20, 20, 1000);            // GOOD: 20, 21
    b.file(3, "\xE5" "ART    TXT", 0x20, 9, 1536);          // PARTIAL: 9 free, 10 and 11 taken
    writeFile(image, b.bytes());
    const RunResult r = mapOf(image);
    EXPECT_EQ(r.status, 1) << r.err;
    const TextMap map = readMap(r.out);
    const std::pair<int, char> cells[] = {{2, 'A'}, {3, 'X'}, {4, 'B'}, {9, '~'}, {10, '?'}, {11, '!'},
                                          {12, '='}, {13, '='}, {20, '+'}, {21, '+'}, {22, '.'}};
    for (auto [cluster, glyph] : cells) EXPECT_EQ(map.cell(cluster + 5), glyph) << cluster << "\n" << r.out;
    EXPECT_EQ(map.lines.at(1).substr(0, 15), "  0 @$$####A XB");
    EXPECT_EQ(map.lines.at(23), "clusters: 303 free, 2 in 2 files, 0 in folders; erased: 2 GOOD, 1 PARTIAL");
    EXPECT_EQ(map.lines.at(24), "damage: 1 cross-linked, 1 lost, 1 bad, 2 outside the chain rules");
    EXPECT_EQ(readFile(image), b.bytes());
}

// The colour of pixel x, y of a PNG file, as cairo reads it back.
struct Pixels {
    explicit Pixels(const fs::path& png) : surface(cairo_image_surface_create_from_png(png.c_str())) {}
    ~Pixels() { cairo_surface_destroy(surface); }
    bool read() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* p = cairo_image_surface_get_data(surface) +
                                 static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface) + 4 * x;
        return {p[2], p[1], p[0]};  // stored B, G, R in a native 32-bit word
    }
    cairo_surface_t* surface;
};

TEST(Map, PictureDrawsEachSectorInTheColourOfWhatHoldsIt) {
    ScratchFolder dir;
    const fs::path image = dir / "damaged.img", png = dir / "map.png";
    ImageBuilder b;
    b.file(0, "ONE     TXT", 0x20, 2, 1024).chain({2, 3});
    b.file(1, "TWO     TXT", 0x20, 4, 1024).chain({4, 3});  // shares cluster 3
    b.fat(11, 0xFF7);                                       // bad
    b.file(2, "\xE5OOD    TXT", 0x20, 20, 1000);            // GOOD: 20, 21
    writeFile(image, b.bytes());
    const RunResult r = runProgram(DIRMEND_BIN, {"--picture", png.string(), image.string()});
    EXPECT_EQ(r.status, 1) << r.err;  // as --list: the cross-link
    EXPECT_EQ(r.out, "");
    const Pixels pixels(png);
    ASSERT_TRUE(pixels.read()) << readFile(png).size();
    EXPECT_EQ(pixels.width(), picture::width);
    EXPECT_EQ(pixels.height(), picture::height);
    struct Case {
        int sector;
        std::array<int, 3> colour;
    } cases[] = {
        {0, {77, 77, 77}},           // boot sector
        {2 + 5, {}},                 // ONE.TXT: the colour of its key, checked below
        {3 + 5, {230, 26, 26}},      // cross-linked
        {11 + 5, {0, 0, 0}},         // bad
        {20 + 5, {38, 191, 51}},     // GOOD
        {22 + 5, {245, 245, 245}},   // free
    };
    for (const Case& c : cases) {
        // Near the top of the cell's middle, clear of the cross over damage.
        const auto got = pixels.at(picture::cellLeft(c.sector) + picture::cellWidth / 2, picture::cellTop(c.sector) + 1);
        if (c.sector == 7) {
            // The first file's cells and its swatch in the key share a colour.
            EXPECT_EQ(got, pixels.at(picture::gridLeft + 8 * picture::cellWidth + 24 + 5, picture::gridTop + 5));
            EXPECT_NE(got, (std::array<int, 3>{245, 245, 245}));
            continue;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[static_cast<std::size_t>(i)], c.colour[static_cast<std::size_t>(i)], 2) << "sector " << c.sector;
    }
    // An existing file is not replaced.
    const std::string before = readFile(png);
    const RunResult again = runProgram(DIRMEND_BIN, {"--picture", png.string(), image.string()});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "dirmend: " + png.string() + ": File exists\n");
    EXPECT_EQ(readFile(png), before);
    EXPECT_EQ(readFile(image), b.bytes());
}

}  // namespace
}  // namespace dirmend::testing
