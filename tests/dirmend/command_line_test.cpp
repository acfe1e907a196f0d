// What the command line gives DIRMEND: the image as drive A:, another drive
// as the default, and refusals before anything starts.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/image_builder.h"

namespace dirmend::testing {
namespace {

TEST(CommandLine, ImagesAndDefaultDrive) {
    ScratchFolder dir;
    const auto image = dir / "disk.img";
    writeFile(image, ImageBuilder().file(0, "ONDRIVE TXT", 0, 0).bytes());
    const std::string img = shellQuote(image.string());
    struct Case {
        std::string args;
        bool listed;  // the listing shows the file, or the read fails
    } cases[] = {
        {img, true},
        {"--drive A=" + img, true},
        {"--drive B=" + img + " --default-drive B", true},
        {"--drive B=" + img, false},                    // the default drive A: is empty
        {"", false},
    };
    for (const Case& c : cases) {
        const Headless h = runHeadless(dir, "2", c.args);
        EXPECT_EQ(h.status, 3) << c.args;
        EXPECT_EQ(h.screen.find(" 1  ONDRIVE TXT") != std::string::npos, c.listed) << c.args;
        EXPECT_EQ(h.screen.find(" DISK READ ERROR. FUNCTION ABORTED.") != std::string::npos, !c.listed) << c.args;
    }
}

TEST(CommandLine, RefusedBeforeTheProgramStarts) {
    for (const char* args : {"--drive A=x.img y.img", "a.img b.img", "--drive E=x.img", "--bogus"}) {
        const CommandResult r = runCommand(shellQuote(DIRMEND_BIN) + " " + args + " 2>&1 </dev/null");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
    }
    const CommandResult help = runCommand(shellQuote(DIRMEND_BIN) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("[IMAGE]"), std::string::npos);
}

// With standard output closed by its parent, the image must not become
// standard output: the screen written to "-" would land in the diskette.
TEST(CommandLine, AClosedStandardOutputIsNotTheImage) {
    ScratchFolder dir;
    const auto image = dir / "disk.img";
    const std::string bytes = ImageBuilder().file(0, "ONDRIVE TXT", 0, 0).bytes();
    writeFile(image, bytes);
    writeFile(dir / "keys", "2");
    const CommandResult r = runCommand(shellQuote(DIRMEND_BIN) + " --keys " + shellQuote((dir / "keys").string()) +
                                       " --screen - " + shellQuote(image.string()) + " >&- 2>/dev/null; echo $?");
    EXPECT_EQ(r.output, "3\n");
    EXPECT_EQ(readFile(image), bytes);
}

}  // namespace
}  // namespace dirmend::testing
