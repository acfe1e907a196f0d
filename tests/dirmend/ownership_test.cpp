// The ownership walk: every chain reachable from the root, folders at every
// depth, each cluster to the first chain that reaches it; bounded on folders
// that hold themselves, looping chains and deep nesting.
#include <gtest/gtest.h>

#include "dirmend/ownership.h"
#include "support/image_builder.h"

namespace dirmend {
namespace {

using testing::ImageBuilder;

// Entry k of the folder cluster c, as ImageBuilder::file writes a root entry.
void folderEntry(ImageBuilder& b, int c, int k, const std::string& name11, std::uint8_t attr, int first,
                 std::uint32_t size = 0) {
    const int at = (c + 5) * 512 + 32 * k;
    for (int i = 0; i < 32; ++i) b.raw(at + i, 0);
    for (int i = 0; i < 11; ++i) b.raw(at + i, static_cast<std::uint8_t>(i < static_cast<int>(name11.size()) ? name11[i] : ' '));
    b.raw(at + 11, attr).raw(at + 26, first & 0xFF).raw(at + 27, first >> 8);
    for (int i = 0; i < 4; ++i) b.raw(at + 28 + i, (size >> (8 * i)) & 0xFF);
}

// "." and ".." at the head of folder cluster c.
void dots(ImageBuilder& b, int c, int parent) {
    folderEntry(b, c, 0, ".", 0x10, c);
    folderEntry(b, c, 1, "..", 0x10, parent);
}

Ownership walk(const ImageBuilder& b) {
    DisketteImage image{};
    std::copy(b.bytes().begin(), b.bytes().end(), image.begin());
    return walkOwnership(workBufferOf(image), image);
}

std::string pathOf(const Ownership& o, int cluster) {
    const int i = o.ownerOf(cluster);
    if (i < 0) return "nobody";
    const OwnedEntry& e = o.entries[static_cast<std::size_t>(i)];
    return e.path.empty() ? "slot " + std::to_string(e.slot + 1) : e.path;
}

TEST(Ownership, EveryClusterOfEveryFolderAtEveryDepthHasItsOwner) {
    ImageBuilder b;
    b.file(0, "LETTER  TXT", 0x00, 2, 300).chain({2});
    b.file(1, "SUB        ", 0x10, 3).chain({3, 9});  // a folder of two clusters
    dots(b, 3, 0);
    folderEntry(b, 3, 2, "\xE5OLD    TXT", 0x00, 2, 100);  // erased: owns nothing
    folderEntry(b, 3, 3, "DEEP       ", 0x10, 4);
    b.chain({4});
    dots(b, 4, 3);
    folderEntry(b, 4, 2, "INNER   TXT", 0x00, 5, 900);
    b.chain({5, 6});
    for (int k = 4; k < 16; ++k) folderEntry(b, 3, k, "\xE5GONE   TXT", 0x00, 0);  // no 00h: on to cluster 9
    for (int k = 0; k < 16; ++k) folderEntry(b, 9, k, "\xE5GONE   TXT", 0x00, 0);
    folderEntry(b, 9, 3, "LAST    DAT", 0x00, 7, 10);  // in the folder's second cluster
    b.chain({7});
    b.fat(8, 0xFFF);                                    // lost: nobody reaches it
    const Ownership o = walk(b);
    EXPECT_EQ(pathOf(o, 2), "slot 1");
    EXPECT_EQ(pathOf(o, 3), "slot 2");
    EXPECT_EQ(pathOf(o, 9), "slot 2");
    EXPECT_EQ(pathOf(o, 4), "SUB\\DEEP");
    EXPECT_EQ(pathOf(o, 5), "SUB\\DEEP\\INNER.TXT");
    EXPECT_EQ(pathOf(o, 6), "SUB\\DEEP\\INNER.TXT");
    EXPECT_EQ(pathOf(o, 7), "SUB\\LAST.DAT");
    EXPECT_EQ(pathOf(o, 8), "nobody");
    EXPECT_EQ(o.foldersEntered, 2);
    EXPECT_TRUE(o.shared.empty());
    const OwnedEntry& inner = o.entries[static_cast<std::size_t>(o.ownerOf(5))];
    EXPECT_EQ(inner.slot, 1);
    EXPECT_EQ(inner.depth, 2);
    EXPECT_EQ(inner.length, 2);
    EXPECT_EQ(inner.end, ChainEnd::whole);
}

TEST(Ownership, FoldersThatHoldThemselvesAndLoopingChainsEndTheWalk) {
    ImageBuilder b;
    b.file(0, "SUB        ", 0x10, 2).chain({2});
    dots(b, 2, 0);
    folderEntry(b, 2, 2, "AGAIN      ", 0x10, 2);  // the folder inside itself
    folderEntry(b, 2, 3, "ROUND   TXT", 0x00, 3, 2048);
    b.fat(3, 4).fat(4, 3);                        // 3, 4, 3, ...
    folderEntry(b, 2, 4, "INTO    TXT", 0x00, 4, 100);  // reaches ROUND's cluster 4
    const Ownership o = walk(b);
    ASSERT_EQ(o.entries.size(), 4u);
    EXPECT_EQ(o.foldersEntered, 1);  // AGAIN's only cluster was read already
    EXPECT_EQ(o.entries[2].end, ChainEnd::loops);
    EXPECT_EQ(o.entries[2].endValue, 3);
    ASSERT_EQ(o.shared.size(), 2u);
    EXPECT_EQ(o.shared[0].owner, 0);  // SUB\AGAIN shares SUB's cluster 2
    EXPECT_EQ(o.shared[0].later, 1);
    EXPECT_EQ(o.shared[1].cluster, 4);
    EXPECT_EQ(pathOf(o, 4), "SUB\\ROUND.TXT");
}

TEST(Ownership, NoFolderDeeperThanTheBoundIsEntered) {
    ImageBuilder b;
    b.file(0, "D          ", 0x10, 2).chain({2});
    const int folders = maxFolderDepth + 5;
    for (int c = 2; c < 2 + folders; ++c) {
        dots(b, c, c == 2 ? 0 : c - 1);
        folderEntry(b, c, 2, "D          ", 0x10, c + 1);
        b.chain({c + 1});
    }
    const Ownership o = walk(b);
    EXPECT_EQ(o.foldersEntered, maxFolderDepth);
    EXPECT_EQ(o.foldersTooDeep, 1);
}

}  // namespace
}  // namespace dirmend
