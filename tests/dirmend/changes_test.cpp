// Recover, uncover and hide on real image files: what they write, byte for
// byte, and every refusal leaving the image exactly as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/dirmend_machine.h"
#include "support/image_builder.h"

namespace dirmend {
namespace {

using testing::DirmendMachine;
using testing::ImageBuilder;
using testing::readFile;
using testing::writeFile;

// A diskette with one file of each kind the selections meet.
ImageBuilder sampleDisk() {
    ImageBuilder b;
    b.file(0, "LETTER  TXT", 0x00, 2, 300).chain({2});
    b.file(1, "\xE5ONE    TXT", 0x00, 10, 1500).sector(10, 'G');         // erased, cluster free
    b.file(2, "\xE5LD     TXT", 0x00, 3, 700).chain({3, 4});              // erased, cluster in use
    b.file(3, "SECRET  SYS", 0x07, 5, 512).chain({5});
    b.file(4, "READONLYTXT", 0x01, 6, 400).chain({6});
    b.file(5, "EXAMPLE    ", 0x08, 0);                                    // volume label
    b.file(6, "SUB        ", 0x10, 7).chain({7});                          // subdirectory
    b.file(7, "\xE5MPTY   TXT", 0x00, 0);                                 // erased empty file
    b.file(8, "\xE5IGH    TXT", 0x00, 315, 100);                          // erased, cluster beyond the disk
    b.file(9, "\xE5NE     TXT", 0x00, 1, 100);
    b.file(10, "ZERO    TXT", 0x00, 0).raw(ImageBuilder::entryAt(10), 0x00);  // byte 0 is 00h: active
    b.raw(ImageBuilder::entryAt(11) + 0, 0xE5).raw(ImageBuilder::entryAt(11) + 1, 0xF6);  // never used
    b.file(12, "NOTE    TXT", 0x00, 8).chain({8});
    b.raw(ImageBuilder::entryAt(12) + 1, 0xF6);                           // active byte 0, F6h in byte 1
    b.file(13, "\xE5SED2   TXT", 0x00, 12, 100).fat(12, 0xFFF, 1);         // in use in copy 2 only
    return b;
}

struct Refusal {
    std::string keys;
    std::string expectedRow;  // a message the screen must show
};

TEST(Changes, RecoverMarksTheNameAndTheFirstClusterOnly) {
    ImageBuilder disk = sampleDisk();
    DirmendMachine m(disk.bytes());
    m.keys.type("4y 2\r7");
    EXPECT_EQ(m.run(), 0);
    ImageBuilder expected = sampleDisk();
    expected.raw(ImageBuilder::entryAt(1), 'Z').fat(10, 0xFFF);
    EXPECT_EQ(m.imageBytes(), expected.bytes());
    EXPECT_EQ(m.trimmedRow(13), "              ENTER SELECTION NUMBER 7") << "the menu follows at once";
}

TEST(Changes, RecoverThenListShowsTheFirstSectorAlone) {
    DirmendMachine m(sampleDisk().bytes());
    m.keys.type("4y 2\r3 2\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.trimmedRow(4), "ZONE    TXT");
    EXPECT_EQ(m.trimmedRow(6), "  15");
}

TEST(Changes, UncoverAndHideReplaceTheAttributeByteOnly) {
    struct Case {
        const char* keys;
        int index;
        std::uint8_t attribute;
    } cases[] = {
        {"5y 4\r7", 3, 0x00},  // read-only, hidden, system: uncovered
        {"6y 5\r7", 4, 0x02},  // read-only: hidden, no longer read-only
        {"6y 2\r7", 1, 0x02},  // an erased entry is written like any other
        {"5y 1\r7", 0, 0x00},  // already visible: written all the same
    };
    for (const Case& c : cases) {
        DirmendMachine m(sampleDisk().bytes());
        m.keys.type(c.keys);
        EXPECT_EQ(m.run(), 0) << c.keys;
        ImageBuilder expected = sampleDisk();
        expected.raw(ImageBuilder::entryAt(c.index) + 11, c.attribute);
        EXPECT_EQ(m.imageBytes(), expected.bytes()) << c.keys;
    }
}

TEST(Changes, RefusalsLeaveTheImageByteForByte) {
    const Refusal refusals[] = {
        {"4n", " BACKUP THE DISK BEFORE ACTIVATING THIS FUNCTION."},
        {"5N", " BACKUP THE DISK BEFORE ACTIVATING THIS FUNCTION."},
        {"4y 0\r7", "              ENTER SELECTION NUMBER 7"},
        {"4y 1\r", " ACTIVE FILE SELECTED. NO ACTION TAKEN."},
        {"4y 11\r", " ACTIVE FILE SELECTED. NO ACTION TAKEN."},   // byte 0 is 00h
        {"4y 13\r", " ACTIVE FILE SELECTED. NO ACTION TAKEN."},   // F6h in byte 1, byte 0 active
        {"4y 12\r", " EMPTY DIRECTORY ENTRY. NO ACTION TAKEN."},  // E5h F6h
        {"4y 8\r", " FILE HAS NO VALID FIRST SECTOR. NO ACTION TAKEN."},   // cluster 0
        {"4y 9\r", " FILE HAS NO VALID FIRST SECTOR. NO ACTION TAKEN."},   // cluster 315
        {"4y 10\r", " FILE HAS NO VALID FIRST SECTOR. NO ACTION TAKEN."},  // cluster 1
        {"4y 3\r", " FIRST SECTOR NOW BELONGS TO ANOTHER FILE. NO ACTION TAKEN."},
        {"4y 14\r", " FIRST SECTOR NOW BELONGS TO ANOTHER FILE. NO ACTION TAKEN."},
        {"5y 12\r", " EMPTY DIRECTORY ENTRY. NO ACTION TAKEN."},
        {"6y 12\r", " EMPTY DIRECTORY ENTRY. NO ACTION TAKEN."},
        {"5y 6\r", " VOLUME LABEL OR SUBDIRECTORY SELECTED. NO ACTION TAKEN."},
        {"6y 7\r", " VOLUME LABEL OR SUBDIRECTORY SELECTED. NO ACTION TAKEN."},
        {"6y 0\r7", "              ENTER SELECTION NUMBER 7"},
    };
    for (const Refusal& r : refusals) {
        const std::string before = sampleDisk().bytes();
        DirmendMachine m(before);
        m.keys.type(r.keys);
        // A refusal ends at its key wait (where the key script runs out); a
        // refused backup or an abandon ends the program or returns to the menu.
        const bool waits = r.keys.back() == '\r';
        EXPECT_EQ(m.run(), waits ? 3 : 0) << r.keys;
        EXPECT_TRUE(m.screenShows(r.expectedRow)) << r.keys;
        EXPECT_EQ(m.imageBytes(), before) << r.keys;
    }
}

TEST(Changes, BackupQuestionRepeatsUntilYesOrNo) {
    const std::string before = sampleDisk().bytes();
    DirmendMachine m(before);
    m.keys.type("6xn");
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(m.trimmedRow(15), " SELECTED FUNCTION WRITES TO DISK DIRECTORY");
    EXPECT_EQ(m.trimmedRow(16), " HAVE YOU MADE A BACKUP OF THIS DISK? (Y/N)x");
    EXPECT_EQ(m.trimmedRow(18), " SELECTED FUNCTION WRITES TO DISK DIRECTORY");
    EXPECT_EQ(m.trimmedRow(19), " HAVE YOU MADE A BACKUP OF THIS DISK? (Y/N)n");
    EXPECT_EQ(m.trimmedRow(21), " BACKUP THE DISK BEFORE ACTIVATING THIS FUNCTION.");
    EXPECT_EQ(m.imageBytes(), before);
}

TEST(Changes, CtrlCAtAnyWaitStopsWithNothingWritten) {
    // At the backup question, the listing's key wait, the file number, and
    // a message's key wait.
    for (const char* keys : {"4\x03", "5y\x03", "6y 2\x03", "4y 1\r\x03"}) {
        const std::string before = sampleDisk().bytes();
        DirmendMachine m(before);
        m.keys.type(keys);
        EXPECT_EQ(m.run(), platform::Pc::stopStatus) << keys;
        const auto& events = m.pc.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "stop"), events.end()) << keys;
        EXPECT_EQ(m.imageBytes(), before) << keys;
    }
}

TEST(Changes, DisketteWithoutTheSingleSidedTablesIsNotWritten) {
    for (int copy : {0, 1}) {
        ImageBuilder disk = sampleDisk();
        disk.raw(ImageBuilder::table(copy), 0xFC);  // the media byte of another format
        DirmendMachine m(disk.bytes());
        m.keys.type("6y 1\r");
        EXPECT_EQ(m.run(), 3);
        EXPECT_TRUE(m.screenShows(" DISK IS NOT A 160K SINGLE SIDED DISK. NO ACTION TAKEN.")) << copy;
        EXPECT_TRUE(m.screenShows(" PRESS SPACE BAR TO RETURN TO MENU.")) << copy;
        EXPECT_EQ(m.imageBytes(), disk.bytes()) << copy;
    }
}

TEST(Changes, DisketteChangedSinceTheListingIsNotWritten) {
    // Another program writes to the image while the file number is typed.
    for (const char* selection : {"4", "5", "6"}) {
        DirmendMachine m(sampleDisk().bytes());
        ImageBuilder changed = sampleDisk();
        changed.file(20, "NEWFILE TXT", 0x00, 0);
        m.keys.type(std::string(selection) + "y ");
        m.keys.beforeNextKey([&] { writeFile(m.image, changed.bytes()); });
        m.keys.type("2\r");
        EXPECT_EQ(m.run(), 3) << selection;
        EXPECT_TRUE(m.screenShows(" DISK CHANGED SINCE IT WAS READ. NO ACTION TAKEN.")) << selection;
        EXPECT_EQ(m.imageBytes(), changed.bytes()) << selection;
    }
}

TEST(Changes, DisketteTakenOutBeforeTheWriteIsReportedAsUnreadable) {
    DirmendMachine m(sampleDisk().bytes());
    m.keys.type("5y ");
    m.keys.beforeNextKey([&] { std::filesystem::remove(m.image); });
    m.keys.type("4\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_TRUE(m.screenShows(" DISK READ ERROR. FUNCTION ABORTED."));
    EXPECT_FALSE(std::filesystem::exists(m.image));
}

TEST(Changes, WriteProtectedImageGivesTheWriteError) {
    const std::string before = sampleDisk().bytes();
    DirmendMachine m(before);
    ASSERT_EQ(chmod(m.image.c_str(), 0444), 0);
    m.keys.type("4y 2\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_EQ(m.trimmedRow(23), " DISK WRITE ERROR. FUNCTION ABORTED.");
    EXPECT_EQ(m.trimmedRow(24), " PRESS SPACE BAR TO RETURN TO MENU.");
    EXPECT_EQ(m.imageBytes(), before);
}

}  // namespace
}  // namespace dirmend
