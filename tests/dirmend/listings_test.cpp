// The directory listing and the sector listing on the screen.
#include <gtest/gtest.h>

#include "dirmend/sector_listing.h"
#include "support/dirmend_machine.h"
#include "support/image_builder.h"

namespace dirmend {
namespace {

using testing::DirmendMachine;
using testing::ImageBuilder;

// One 20-column cell: a 2-character number, two blanks, the 11-byte name and five blanks. Four
// cells fill an 80-column row.
std::string record(const char* number, const std::string& name11) {
    return std::string(number) + "  " + name11 + "     ";
}

// The 64 slots go four to a row from row 2, so slot 64 lands on row 2 + 63/4 = 17. Slots never
// used show blank names, and the E5h first byte is shown as it is.
TEST(DirectoryListing, ShowsEverySlotBesideItsNumber) {
    const std::string image = ImageBuilder()
                                  .file(0, "LETTER  TXT", 0x00, 2)
                                  .file(1, "\xE5ONE    TXT", 0x00, 3)
                                  // entry 2 never used
                                  .file(3, "SECRET  SYS", 0x07, 4)
                                  .file(5, "A$B     TXT", 0x00, 0)
                                  .file(6, "\x0D\x0A\x07\x1B    BAS", 0x00, 0)
                                  .file(63, "LAST    BAS", 0x00, 0)
                                  .bytes();
    DirmendMachine m(image);
    m.keys.type("2");
    EXPECT_EQ(m.run(), 3);  // the key script ends at the continue prompt

    EXPECT_EQ(m.trimmedRow(0), "   --- FILENAMES ---");
    EXPECT_EQ(m.row(2), record(" 1", "LETTER  TXT") + record(" 2", "\xE5ONE    TXT") +
                            record(" 3", "           ") + record(" 4", "SECRET  SYS"));
    // "$" shows as a blank; control codes show as glyphs in their own cells.
    EXPECT_EQ(m.row(3), record(" 5", "           ") + record(" 6", "A B     TXT") +
                            record(" 7", "\x0D\x0A\x07\x1B    BAS") + record(" 8", "           "));
    EXPECT_EQ(m.row(17), record("61", "           ") + record("62", "           ") +
                             record("63", "           ") + record("64", "LAST    BAS"));
    EXPECT_EQ(m.trimmedRow(18), "");
    EXPECT_EQ(m.trimmedRow(20), " *** PRESS SPACE BAR TO CONTINUE ***");
    // The cursor stops right after the 36-character prompt on row 20.
    EXPECT_EQ(m.pc.screen.cursorRow(), 20);
    EXPECT_EQ(m.pc.screen.cursorCol(), 36);
}

TEST(DirectoryListing, UnreadableDiskEndsTheSelectionBeforeThePrompt) {
    // 1000 bytes are too few for a diskette, so the read fails after the heading.
    DirmendMachine m(std::string(1000, '\0'));  // not a diskette image
    m.keys.type("3");
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.trimmedRow(0), "   --- FILENAMES ---");
    EXPECT_EQ(m.trimmedRow(4), " DISK READ ERROR. FUNCTION ABORTED.");
    EXPECT_EQ(m.trimmedRow(5), " PRESS SPACE BAR TO RETURN TO MENU.");

    // After the key the menu follows; no file-number prompt reads "7".
    DirmendMachine again(std::string(1000, '\0'));
    // The 3 opens the listing, the x answers the return prompt and the 7 reaches the menu. Status
    // 0 means the program exited there, so no file-number prompt took the 7.
    again.keys.type("3x7");
    EXPECT_EQ(again.run(), 0);
}

TEST(SectorListing, TwentyFieldsToARowAcrossAGap) {
    // Clusters 2 to 21, then 30: sectors 7 to 26, then 35.
    ImageBuilder b;
    // Cluster c lies at sector c + 5. Clusters 2 to 21 fill the 20 fields of row 6 with sectors 7
    // to 26, and cluster 30 puts sector 35 alone on row 7. The "$" in the name shows as a blank.
    b.file(9, "FRAG$   TXT", 0x00, 2).chain({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 30});
    DirmendMachine m(b.bytes());
    m.keys.type("3 10\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.trimmedRow(2), "   --- LIST SECTORS ---");
    EXPECT_EQ(m.trimmedRow(4), "FRAG    TXT");
    EXPECT_EQ(m.row(6),
              "   7   8   9  10  11  12  13  14  15  16  17  18  19  20  21  22  23  24  25  26");
    EXPECT_EQ(m.trimmedRow(7), "  35");
    EXPECT_EQ(m.trimmedRow(9), " *** PRESS SPACE BAR TO CONTINUE ***");
}

TEST(SectorListing, EmptyAndOneSectorFiles) {
    ImageBuilder b;
    // A first cluster of 0 lists no sectors: row 6 stays blank and the prompt moves up to row 8. A
    // one-cluster file at cluster 2 lists sector 7.
    b.file(0, "EMPTY   TXT", 0x00, 0).file(1, "ONE     TXT", 0x00, 2).chain({2});
    DirmendMachine empty(b.bytes());
    empty.keys.type("3 1\r");
    EXPECT_EQ(empty.run(), 3);
    EXPECT_EQ(empty.trimmedRow(6), "");
    EXPECT_EQ(empty.trimmedRow(8), " *** PRESS SPACE BAR TO CONTINUE ***");

    DirmendMachine one(b.bytes());
    one.keys.type("3 2\r");
    EXPECT_EQ(one.run(), 3);
    EXPECT_EQ(one.trimmedRow(6), "   7");
}

TEST(SectorListing, NeverUsedEntryShowsTheEmptyEntryMessage) {
    // On a blank image slot 64 was never used. Asking for it shows the message without any
    // listing.
    DirmendMachine m(ImageBuilder().bytes());
    m.keys.type("3 64\r");
    EXPECT_EQ(m.run(), 3);
    // The message scrolls the screen by three rows; the listing stays above.
    EXPECT_EQ(m.trimmedRow(14).substr(0, 62), "61                  62                  63                  64");
    EXPECT_EQ(m.trimmedRow(21), " ENTER FILE NUMBER OR 0 TO ABORT FUNCTION.64");
    EXPECT_EQ(m.trimmedRow(23), " EMPTY DIRECTORY ENTRY. NO ACTION TAKEN.");
    EXPECT_EQ(m.trimmedRow(24), " PRESS SPACE BAR TO RETURN TO MENU.");
}

TEST(SectorListing, DamagedChainEndsWithANotice) {
    // Fault: a looping chain was listed until 313 fields were shown, the
    // same sectors over and over; it now ends where it first returns.
    ImageBuilder loop;
    // Clusters 2 and 3 point at each other. The walk lists sectors 7 and 8, meets cluster 2 again
    // and stops with the notice.
    loop.file(0, "LOOP    TXT", 0x00, 2).fat(2, 3).fat(3, 2);
    DirmendMachine looped(loop.bytes());
    looped.keys.type("3 1\r");
    EXPECT_EQ(looped.run(), 3);
    EXPECT_EQ(looped.trimmedRow(6), "   7   8");
    EXPECT_EQ(looped.trimmedRow(7), " FILE CHAIN DAMAGED. LISTING ENDS HERE.");

    // A chain over every cluster that then leaves the diskette: 313 fields
    // fill rows 6 to 21 (the last row holds 13), then the notice.
    ImageBuilder b;
    b.file(0, "LONG    TXT", 0x00, 2);
    // Clusters 2 to 314 make 313 fields. That is 15 full rows from 6 to 20, plus 13 fields, 52
    // columns, on row 21. Then 150h leads off the diskette.
    for (int c = 2; c < 314; ++c) b.fat(c, c + 1);
    b.fat(314, 0x150);
    DirmendMachine m(b.bytes());
    m.keys.type("3 1\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.row(6).substr(0, 8), "   7   8");
    EXPECT_EQ(m.trimmedRow(21).size(), 13u * 4u);
    EXPECT_EQ(m.trimmedRow(22), " FILE CHAIN DAMAGED. LISTING ENDS HERE.");
    EXPECT_EQ(m.trimmedRow(24), " *** PRESS SPACE BAR TO CONTINUE ***");
    EXPECT_EQ(m.trimmedRow(2), "   --- LIST SECTORS ---") << "nothing scrolled away";
}

// Each case writes table values, copies the first allocation table copy into a work buffer and
// walks from `first`. Values FF8h to FFFh and a free 0 end the chain cleanly. FF7h, 1, a cluster
// past 314 and a first cluster outside the table set `damaged`; sectors listed before the fault
// are kept.
TEST(SectorListing, ChainWalkStopsAtEndMarksAndAtDamage) {
    struct Case {
        const char* what;
        int first;
        std::vector<std::pair<int, int>> table;  // cluster, value
        std::vector<int> sectors;
        bool damaged;
    } cases[] = {
        {"end of chain", 2, {{2, 3}, {3, 0xFFF}}, {7, 8}, false},
        {"FF8h also ends", 2, {{2, 0xFF8}}, {7}, false},
        {"a free entry ends", 2, {{2, 4}, {4, 0}}, {7, 9}, false},
        {"first cluster 0: an empty file", 0, {}, {}, false},
        {"bad-cluster mark FF7h", 2, {{2, 0xFF7}}, {7}, true},
        {"value 1", 2, {{2, 1}}, {7}, true},
        {"beyond cluster 314", 314, {{314, 315}}, {319}, true},
        {"first cluster 1", 1, {}, {}, true},
        {"first cluster beyond the table", 400, {}, {}, true},
        {"first cluster beyond 16 bits of table", 0xFF0, {}, {}, true},
    };
    for (const Case& c : cases) {
        ImageBuilder b;
        for (auto [cluster, value] : c.table) b.fat(cluster, value);
        WorkBuffer work{};
        // The image's allocation table starts at byte 512; the buffer takes as many bytes as it
        // holds.
        std::copy_n(b.bytes().begin() + 512, work.size(), work.begin());
        const SectorChain chain = followChain(work, c.first);
        // Only the first `count` entries of `sectors` are filled.
        EXPECT_EQ(std::vector<int>(chain.sectors.begin(), chain.sectors.begin() + chain.count), c.sectors) << c.what;
        EXPECT_EQ(chain.damaged, c.damaged) << c.what;
    }
}

// A chain over all 313 clusters, 2 to 314, that ends with FFFh reaches the most sectors a diskette
// has. It must not count as damage; its last sector is 314 + 5 = 319.
TEST(SectorListing, WholeDisketteChainIsNotDamage) {
    ImageBuilder b;
    for (int c = 2; c < 314; ++c) b.fat(c, c + 1);
    b.fat(314, 0xFFF);
    WorkBuffer work{};
    std::copy_n(b.bytes().begin() + 512, work.size(), work.begin());
    const SectorChain chain = followChain(work, 2);
    EXPECT_EQ(chain.count, 313);
    EXPECT_EQ(chain.sectors[312], 319);
    EXPECT_FALSE(chain.damaged);
}

}  // namespace
}  // namespace dirmend
