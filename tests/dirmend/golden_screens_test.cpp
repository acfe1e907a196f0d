// Whole screens of the built program, compared with golden screen files that
// were checked by hand once. UPDATE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "tests/support/golden.h"

namespace dirmend::testing {
namespace {

void expectGolden(const Headless& h, const std::string& name) {
    test_support::expectGolden(std::filesystem::path(GOLDEN_DIR) / (name + ".screen"), h.screen);
}

struct Screen {
    const char* golden;
    const char* keys;
    int status;
};

TEST(GoldenScreens, MenuAndDescriptionPages) {
    const Screen screens[] = {
        {"menu-exit", "7", 0},               // the menu stays with the echoed 7
        {"menu-redrawn", "08A<F1>", 3},       // no selection: the menu again
        {"description-1", "1", 3},
        {"description-2", "1x", 3},           // any key turns the page
        {"menu-after-description", "1xy", 3},
        {"no-diskette", "2", 3},              // no image in drive A:
    };
    ScratchFolder dir;
    for (const Screen& s : screens) {
        const Headless h = runHeadless(dir, s.keys, "");
        EXPECT_EQ(h.status, s.status) << s.golden;
        expectGolden(h, s.golden);
    }
}

TEST(GoldenScreens, ListingsOfTheExampleDisk) {
    if (!haveMtools()) GTEST_SKIP() << "mtools is not installed; the example diskette cannot be made";
    ScratchFolder dir;
    const auto image = dir / "example.img";
    ASSERT_TRUE(makeExampleDisk(image));
    const std::string before = readFile(image);
    const Screen screens[] = {
        {"directory-listing", "2", 3},
        {"sector-listing", "3 3<Enter>", 3},           // CHAPTER.TXT: 30 sectors with a gap
        {"recover-prompt", "4y<Space>", 3},            // heading and prompt below the listing
        {"invalid-entries", "5y 65<Enter>1A<Enter>", 3},
        {"backup-refused", "4xn", 0},
    };
    for (const Screen& s : screens) {
        const Headless h = runHeadless(dir, s.keys, shellQuote(image.string()));
        EXPECT_EQ(h.status, s.status) << s.golden;
        expectGolden(h, s.golden);
        EXPECT_EQ(readFile(image), before) << s.golden << " must not write";
    }
}

}  // namespace
}  // namespace dirmend::testing
