// The grade of an erased file over the tables and the directory: which of
// the clusters its size needs, laid contiguously from its first cluster, are
// still free.
#include "dirmend/erased_files.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "support/image_builder.h"

namespace dirmend::testing {
namespace {

// The tables, the root and the clusters in use as the ownership walk finds
// them on the built diskette.
struct Judged {
    // judged() copies into this exactly as many bytes as a DisketteImage holds, taken from the
    // front of the builder's bytes.
    std::unique_ptr<DisketteImage> image = std::make_unique<DisketteImage>();
    WorkBuffer work{};
    // One flag per cluster number, set for each cluster the ownership walk found in use;
    // JudgesOnlyErasedEntries counts the set flags.
    ClusterUse taken{};
};
// The order is fixed: the work buffer is derived from the copied image, the walk reads both, and
// clustersInUse turns the walk's result into the taken flags that judgeErased then consults.
Judged judged(const ImageBuilder& built) {
    Judged j;
    std::copy_n(built.bytes().begin(), j.image->size(), j.image->begin());
    j.work = workBufferOf(*j.image);
    j.taken = clustersInUse(j.work, walkOwnership(j.work, *j.image));
    return j;
}

// Each missing stretch becomes "from-to " with a trailing blank, so an empty string means nothing
// is missing; the numbers are offsets within the file's run, not cluster numbers.
std::string stretches(const ErasedFile& file) {
    std::string text;
    for (const MissingClusters& m : file.missing) text += std::to_string(m.from) + "-" + std::to_string(m.to) + " ";
    return text;
}

TEST(ErasedFiles, GradesAsTheClustersTheSizeNeedsStand) {
    // LIVE.TXT, file 1, holds clusters 20 and 21; the erased file is file 2.
    const auto withLive = [] {
        ImageBuilder image;
        image.file(0, "LIVE    TXT", 0x20, 20, 1000).chain({20, 21});
        return image;
    };
    struct Case {
        const char* what;
        int first;
        std::uint32_t size;
        std::function<void(ImageBuilder&)> more;
        Grade grade;
        // Clusters the size needs at 512 bytes each, rounded up: 1500 bytes need 3 and 513 need 2.
        // A first cluster that cannot hold data reports 1, and an empty file reports 0.
        long clusters;
        // Worked example: first cluster 18, size 3000 needs 6 clusters, 18 to 23; LIVE holds 20
        // and 21, offsets 2 and 3, so "2-3 ". Clusters past 314 count as missing too, so 313 with
        // 2000 bytes gives "2-3 ".
        std::string missing;
    } cases[] = {
        {"contiguous and free", 10, 1500, nullptr, Grade::good, 3, ""},
        {"exactly one cluster", 10, 512, nullptr, Grade::good, 1, ""},
        {"one byte over a cluster", 10, 513, nullptr, Grade::good, 2, ""},
        {"ends on the last cluster", 313, 1024, nullptr, Grade::good, 2, ""},
        {"empty file", 10, 0, nullptr, Grade::lost, 0, ""},
        {"first cluster 0", 0, 100, nullptr, Grade::lost, 1, ""},
        {"first cluster 1", 1, 100, nullptr, Grade::lost, 1, ""},
        {"first cluster past the diskette", 315, 100, nullptr, Grade::lost, 1, ""},
        {"first cluster in a live chain", 21, 100, nullptr, Grade::lost, 1, ""},
        {"first cluster where a live entry starts, its table entry free",
         30, 100, [](ImageBuilder& i) { i.file(2, "DAMAGED TXT", 0x20, 30, 100); }, Grade::lost, 1, ""},
        {"first cluster that a chain leads into, its own entry free",
         40, 100, [](ImageBuilder& i) { i.fat(50, 40); }, Grade::lost, 1, ""},
        {"first cluster held by a file in a folder, its chain free in the table", 31, 100,
         [](ImageBuilder& i) {
             // SUB takes cluster 30 as a one-cluster chain with its sector zeroed, so only the
             // entry written below is live inside it.
             i.file(2, "SUB        ", 0x10, 30).fat(30, 0xFFF).sector(30, 0);
             const int at = sectorOfCluster(30) * 512;  // the folder's first entry: SUB\INNER.TXT
             const std::string name = "INNER   TXT";
             for (int b = 0; b < 11; ++b) i.raw(at + b, static_cast<std::uint8_t>(name[static_cast<std::size_t>(b)]));
             // Only the low bytes of the first cluster (offset 26) and the size (offset 28) are
             // written; the zeroed sector supplies the high bytes.
             i.raw(at + 11, 0x20).raw(at + 26, 31).raw(at + 28, 100);
         },
         Grade::lost, 1, ""},
        {"first cluster taken in copy 2 only", 10, 100, [](ImageBuilder& i) { i.fat(10, 0xFFF, 1); }, Grade::lost, 1,
         ""},
        {"written over in the middle", 18, 3000, nullptr, Grade::partial, 6, "2-3 "},
        {"written over at the end", 17, 2048, nullptr, Grade::partial, 4, "3-3 "},
        {"runs past the last cluster", 313, 2000, nullptr, Grade::partial, 4, "2-3 "},
        {"taken up to the last cluster, then past it", 312, 2048,
         [](ImageBuilder& i) { i.fat(314, 0xFF7); }, Grade::partial, 4, "2-3 "},
        {"a size no diskette holds", 2, 0xFFFFFFFFu, nullptr, Grade::partial, 8388608, "18-19 313-8388607 "},
    };
    for (const Case& c : cases) {
        ImageBuilder image = withLive();
        image.file(1, "\xE5OST    TXT", 0x20, c.first, c.size);
        // This runs after the erased entry is written, so a case can override its table entries or
        // add others around it.
        if (c.more) c.more(image);
        const Judged j = judged(image);
        const std::optional<ErasedFile> file = judgeErased(j.work, j.taken, 1);
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(gradeName(file->grade), gradeName(c.grade)) << c.what;
        EXPECT_EQ(file->clusters, c.clusters) << c.what;
        EXPECT_EQ(file->firstCluster, c.first) << c.what;
        EXPECT_EQ(stretches(*file), c.missing) << c.what;
    }
}

TEST(ErasedFiles, JudgesOnlyErasedEntries) {
    ImageBuilder image;
    image.file(0, "LIVE    TXT", 0x20, 20, 100).fat(20, 0xFFF);
    // Only byte 0 is set here; the F6h in byte 1 must already stand in the builder's empty entry.
    image.raw(ImageBuilder::entryAt(2), 0xE5);  // E5 then F6: never used, as formatted
    image.file(3, "\xE5" "AME    TXT", 0x0F, 0, 0x00410042);  // an erased piece of a long name
    const Judged j = judged(image);
    for (int i : {0, 1, 2, 3, 63}) EXPECT_FALSE(judgeErased(j.work, j.taken, i)) << i;
    EXPECT_TRUE(j.taken[20]);
    // Only LIVE's cluster 20 is in use: the erased long-name piece's fields mark nothing.
    EXPECT_EQ(std::count(j.taken.begin(), j.taken.end(), true), 1);
}

}  // namespace
}  // namespace dirmend::testing
