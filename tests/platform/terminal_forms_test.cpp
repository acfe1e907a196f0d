// What a real terminal sends and shows in its many forms: every key in the
// escape sequences of xterm, tmux and screen, rxvt and the Linux console,
// whatever TERM names; glyphs in the locale's own character set.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/platform/echo_pane.h"

namespace platform::testing {
namespace {

using test_support::readFile;
using test_support::ScratchFolder;

struct Form {
    const char* sequence;
    int scanCode;
};

const Form forms[] = {
    {"\x1b[1~", 71},   {"\x1b[4~", 79},   {"\x1b[7~", 71},   {"\x1b[8~", 79},   {"\x1b[H", 71},    {"\x1b[F", 79},
    {"\x1bOH", 71},    {"\x1bOF", 79},    {"\x1b[A", 72},    {"\x1bOB", 80},    {"\x1b[D", 75},    {"\x1bOC", 77},
    {"\x1b[2~", 82},   {"\x1b[3~", 83},   {"\x1b[5~", 73},   {"\x1b[6~", 81},   {"\x1b[Z", 15},    {"\x1bOP", 59},
    {"\x1b[11~", 59},  {"\x1b[[A", 59},   {"\x1bOS", 62},    {"\x1b[14~", 62},  {"\x1b[[D", 62},   {"\x1b[15~", 63},
    {"\x1b[[E", 63},   {"\x1b[17~", 64},  {"\x1b[21~", 68},  {"\x1b[1;2P", 84}, {"\x1b[21;5~", 103}, {"\x1b[1;5D", 115},
    {"\x1bOc", 116},   {"\x1b[1;5F", 117}, {"\x1b[8^", 117}, {"\x1b[5;5~", 132},
};

// The bytes of `text` as tmux's hexadecimal key names.
std::vector<std::string> hexKeys(const std::string& text) {
    std::vector<std::string> keys = {"-H"};
    for (unsigned char c : text) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        keys.push_back(hex);
    }
    return keys;
}

TEST(TerminalForms, EveryKeyIsKnownInEveryFormWhateverTermSays) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run";
    for (const char* term : {"xterm-256color", "screen", "rxvt", "linux"}) {
        SCOPED_TRACE(term);
        ScratchFolder dir;
        Pane pane(dir, echoScript(dir, "", std::string("export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=") + term));
        ASSERT_TRUE(pane.shows(frame)) << pane.capture();
        int sent = 0;
        for (const Form& form : forms) {
            // One key at a time on a blank row, followed by y or z in turn,
            // so that the row of the key before never passes for this one's.
            // A sequence that a loaded machine delivers in two parts, further
            // apart than the Esc key's wait, reads as Esc and characters, as
            // on any terminal: it is sent again.
            std::string line, shown;
            for (int attempt = 0; attempt < 3 && line != shown; ++attempt) {
                const std::string marker = ++sent % 2 ? "y" : "z", code = sent % 2 ? "c121" : "c122";
                shown = "k" + std::to_string(form.scanCode) + " " + code;
                pane.send({"-l", "!"});
                pane.send(hexKeys(form.sequence));
                pane.keys(marker);
                ASSERT_TRUE(pane.shows(code)) << "ESC " << (form.sequence + 1) << ":\n" << pane.capture();
                line = lineWith(pane.capture(), code);
                for (std::size_t at; (at = line.find("ahead ")) != std::string::npos;) line.erase(at, 6);
                if (line.find("c27 ") == std::string::npos) break;  // not split: the answer stands
            }
            EXPECT_EQ(line, shown) << "ESC " << (form.sequence + 1);
        }
        pane.keys("q");
        ASSERT_TRUE(pane.shows("DONE")) << pane.capture();
    }
}

// A Latin-1 locale has é, ü and £ of code page 437 but no frames or shades:
// the first come in its own bytes, the frame in the terminal's line drawing,
// the rest as "?".
TEST(TerminalForms, GlyphsComeInTheLocalesCharacterSet) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal test cannot run";
    ScratchFolder dir;
    const std::string locales = (dir / "locales").string();
    std::filesystem::create_directories(locales);
    if (test_support::runCommand("localedef -i en_US -f ISO-8859-1 '" + locales + "/en_US.ISO-8859-1' 2>/dev/null")
            .status != 0)
        GTEST_SKIP() << "no Latin-1 locale can be made here (package locales)";
    Pane pane(dir, echoScript(dir, "", "export LOCPATH='" + locales + "' LANG=en_US.ISO-8859-1 LC_ALL=en_US.ISO-8859-1"));
    ASSERT_TRUE(pane.shows("echo")) << pane.capture();
    pane.command({"pipe-pane", "-t", "t", "-o", "cat > '" + (dir / "bytes").string() + "'"});
    pane.send({"-l", "%"});
    ASSERT_TRUE(pane.shows("glyphs")) << pane.capture();
    // The copy of the pane's output reaches the file a little later.
    std::string bytes;
    for (int i = 0; i < 600 && bytes.find("glyphs") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bytes = readFile(dir / "bytes");
    }
    pane.command({"pipe-pane", "-t", "t"});
    EXPECT_NE(bytes.find("\xE9 \xFC \xA3 "), std::string::npos) << "é ü £ in Latin-1";
    const std::size_t frameAt = bytes.find("\xE9 \xFC \xA3 ") + 6;
    ASSERT_LT(frameAt, bytes.size());
    EXPECT_NE(bytes.substr(frameAt, 1), "?") << "the frame corner is drawn with the terminal's line drawing";
    EXPECT_NE(bytes.find("? glyphs"), std::string::npos) << "the square has no form here";
    pane.keys("q");
    EXPECT_TRUE(pane.shows("DONE")) << pane.capture();
}

}  // namespace
}  // namespace platform::testing
