// Every key wait of the built program throws away the keys typed ahead: a key
// typed before the wait began must not answer it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/image_builder.h"

namespace dirmend::testing {
namespace {

TEST(KeyWaits, KeysTypedAheadAreDiscarded) {
    ScratchFolder dir;
    const auto image = dir / "disk.img";
    const auto protectedImage = dir / "protected.img";
    const std::string disk = ImageBuilder().file(0, "LETTER  TXT", 0x00, 2).chain({2}).bytes();
    writeFile(image, disk);
    writeFile(protectedImage, disk);
    ASSERT_EQ(chmod(protectedImage.c_str(), 0444), 0);

    struct Case {
        const char* wait;
        std::filesystem::path image;  // empty: no diskette
        const char* keys;             // the key after <Ahead> would answer the wait
        const char* shown;            // what stays on the screen while it waits
    } cases[] = {
        {"menu", image, "<Ahead>7", "ENTER SELECTION NUMBER"},
        {"description page 1", image, "1<Ahead>7", "SELECTION 4: The directory contains"},
        {"description page 2", image, "1 <Ahead>7", "SELECTION 6: A normal file entry"},
        {"backup question", image, "4<Ahead>n", "HAVE YOU MADE A BACKUP OF THIS DISK? (Y/N)"},
        {"directory listing", image, "2<Ahead>7", " *** PRESS SPACE BAR TO CONTINUE ***"},
        {"read error", {}, "2<Ahead>7", " DISK READ ERROR. FUNCTION ABORTED."},
        {"sector listing", image, "3 1<Enter><Ahead>7", "   --- LIST SECTORS ---"},
        {"empty entry", image, "3 64<Enter><Ahead>7", " EMPTY DIRECTORY ENTRY. NO ACTION TAKEN."},
        {"active file", image, "4y 1<Enter><Ahead>7", " ACTIVE FILE SELECTED. NO ACTION TAKEN."},
        {"write error", protectedImage, "5y 1<Enter><Ahead>7", " DISK WRITE ERROR. FUNCTION ABORTED."},
    };
    for (const Case& c : cases) {
        const Headless h = runHeadless(dir, c.keys, c.image.empty() ? "" : shellQuote(c.image.string()));
        // The key script ends at the wait itself, since its last key was thrown away.
        EXPECT_EQ(h.status, 3) << c.wait;
        EXPECT_NE(h.screen.find(c.shown), std::string::npos) << c.wait << ":\n" << h.screen;
        EXPECT_EQ(h.screen.find("BACKUP THE DISK BEFORE"), std::string::npos) << c.wait;
    }
    EXPECT_EQ(readFile(image), disk);
}

}  // namespace
}  // namespace dirmend::testing
