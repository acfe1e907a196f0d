// The 12-bit table arithmetic, byte for byte.
#include "dirmend/allocation_table.h"

#include <gtest/gtest.h>

namespace dirmend {
namespace {

// Builds a zeroed work buffer with chosen bytes set; the tests treat offsets below 512 as table
// copy 1 and offsets from 512 as copy 2.
WorkBuffer withCopy1(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
    WorkBuffer w{};
    for (auto [offset, value] : bytes) w[static_cast<std::size_t>(offset)] = value;
    return w;
}

TEST(AllocationTable, ReadsTheChainTwoThreeFour) {
    // Bytes 3, 4, 5 = 03 40 00: entry 2 is 003h, entry 3 is 004h.
    const WorkBuffer w = withCopy1({{3, 0x03}, {4, 0x40}, {5, 0x00}});
    // Entry n's word starts at byte n*3/2: entry 2 takes the low 12 bits of 4003h at byte 3, and
    // entry 3 the high 12 bits of 0040h at byte 4, giving 004h.
    EXPECT_EQ(nextCluster(w, 2), 0x003);
    EXPECT_EQ(nextCluster(w, 3), 0x004);
}

TEST(AllocationTable, FollowsCopyOneOnly) {
    WorkBuffer w{};
    w[512 + 3] = 0xFF;  // copy 2 says end of chain
    w[512 + 4] = 0x0F;
    w[3] = 0x09;        // copy 1 says cluster 9
    EXPECT_EQ(nextCluster(w, 2), 9);
}

TEST(AllocationTable, MarksOddClusterAndLeavesItsNeighbour) {
    WorkBuffer w = withCopy1({{3, 0x03}, {4, 0x40}, {5, 0x00}});
    w[512 + 3] = 0x03;
    w[512 + 4] = 0x40;
    // Cluster 3 is odd, so its word is at byte 4: byte 4 keeps its low nibble 0 and gets F0h, byte
    // 5 becomes FFh, in both copies, while entry 2 still reads 003h.
    markEndOfChain(w, 3);
    for (int base : {0, 512}) {
        EXPECT_EQ(w[base + 3], 0x03);
        EXPECT_EQ(w[base + 4], 0xF0);
        EXPECT_EQ(w[base + 5], 0xFF);
    }
    EXPECT_EQ(nextCluster(w, 2), 0x003);
    EXPECT_EQ(nextCluster(w, 3), 0xFFF);
}

TEST(AllocationTable, MarksEvenClusterAndKeepsHighNibbleOfNextByte) {
    WorkBuffer w = withCopy1({{3, 0x00}, {4, 0x50}});
    w[512 + 4] = 0xA0;
    // Cluster 2 is even, so its word is at byte 3: byte 3 becomes FFh and byte 4 keeps its own
    // high nibble in each copy, 5 in copy 1 and A in copy 2.
    markEndOfChain(w, 2);
    EXPECT_EQ(w[3], 0xFF);
    EXPECT_EQ(w[4], 0x5F);
    EXPECT_EQ(w[512 + 3], 0xFF);
    EXPECT_EQ(w[512 + 4], 0xAF);
}

TEST(AllocationTable, DifferingCopiesChangeOnlyTheClustersTwelveBits) {
    WorkBuffer w{};
    for (int i = 0; i < 512; ++i) {
        w[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
        w[static_cast<std::size_t>(512 + i)] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    WorkBuffer before = w;
    markEndOfChain(w, 101);  // odd: word at 151, high 12 bits
    for (int i = 0; i < 1024; ++i) {
        const int inCopy = i % 512;
        if (inCopy == 151) {
            EXPECT_EQ(w[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)] | 0xF0) << i;
        } else if (inCopy == 152) {
            EXPECT_EQ(w[static_cast<std::size_t>(i)], 0xFF) << i;
        } else {
            EXPECT_EQ(w[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
        }
    }
    // Bytes past both copies, from 1024 on, must be left alone.
    EXPECT_TRUE(std::equal(w.begin() + 1024, w.end(), before.begin() + 1024));
}

TEST(AllocationTable, EntriesAtTheEndOfTheTable) {
    WorkBuffer w{};
    // Entry 340 is the last whole entry: word at 510 of copy 1.
    w[510] = 0x34;
    w[511] = 0x02;
    // Entry 340 is even and takes the low 12 bits of 0234h at bytes 510 and 511, which is 234h;
    // entry 341 would start at byte 511 and reach byte 512, past copy 1.
    EXPECT_EQ(nextCluster(w, 340), 0x234);
    EXPECT_EQ(nextCluster(w, 341), endOfChain);  // beyond the table
    EXPECT_EQ(nextCluster(w, -1), endOfChain);
    WorkBuffer before = w;
    markEndOfChain(w, 341);
    markEndOfChain(w, 5000);
    EXPECT_EQ(w, before);
}

TEST(AllocationTable, ClustersAndSectors) {
    // The tests show a data cluster's first sector is its number plus 5, for clusters 2 to 314.
    EXPECT_EQ(sectorOfCluster(2), 7);
    EXPECT_EQ(sectorOfCluster(314), 319);
    EXPECT_FALSE(isDataCluster(1));
    EXPECT_TRUE(isDataCluster(2));
    EXPECT_TRUE(isDataCluster(314));
    EXPECT_FALSE(isDataCluster(315));
    EXPECT_FALSE(isEndMark(0xFF7));
    EXPECT_TRUE(isEndMark(0xFF8));
    EXPECT_TRUE(isEndMark(0xFFF));
}

}  // namespace
}  // namespace dirmend
