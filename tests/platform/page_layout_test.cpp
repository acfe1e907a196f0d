/*
 * Tests PageLayout, which takes a printer byte stream through feed() and end() and hands each
 * finished Page to a callback as runs of bytes placed at a line and column. pagesOf rebuilds each
 * page as text so the table of cases can compare whole pages; the generated test checks that
 * feeding in pieces gives the same runs as feeding at once. The default paper is 80 columns by 66
 * lines, as the cases show.
 */
#include "devices/page_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// The pages of a whole stream, each as the text of its lines: a blank for
// every cell that shows nothing, trailing blanks and empty last lines cut.
std::vector<std::vector<std::string>> pagesOf(const std::string& stream, PageFormat format = {}) {
    // Runs are drawn in the order given, each over what is there, so "ABC\r__" leaves "__C"; lines
    // grow with blanks as runs reach them.
    std::vector<std::vector<std::string>> pages;
    PageLayout layout(format, [&](const Page& page) {
        std::vector<std::string> lines;
        for (const PrintedRun& run : page.runs) {
            if (static_cast<int>(lines.size()) <= run.line) lines.resize(run.line + 1);
            std::string& line = lines[run.line];
            if (static_cast<int>(line.size()) < run.column + static_cast<int>(run.bytes.size()))
                line.resize(run.column + run.bytes.size(), ' ');
            line.replace(run.column, run.bytes.size(), run.bytes);
        }
        pages.push_back(lines);
    });
    layout.feed(stream);
    layout.end();
    // The page count kept by the layout must match the number of pages handed to the callback.
    EXPECT_EQ(layout.pages(), static_cast<long>(pages.size()));
    return pages;
}

using Pages = std::vector<std::vector<std::string>>;

TEST(PageLayout, LaysOutLinesPagesAndColumnsAsThePrinterDoes) {
    const std::string eighty(80, 'x');
    std::string sixtySix;
    std::vector<std::string> numbered;
    // Lines "1" to "66" fill the default page exactly, so "67" opens the second page.
    for (int i = 1; i <= 66; ++i) sixtySix += std::to_string(i) + "\r\n", numbered.push_back(std::to_string(i));
    std::string sixtySixth(66, '\n');
    // The empty-page case gives its length, 13, because the literal holds a NUL that a C-string
    // constructor would stop at.
    const struct {
        const char* what;
        std::string stream;
        Pages pages;
    } cases[] = {
        {"CR LF ends a line; blanks only move the head", "AB  C\r\n\r\n D", {{"AB  C", "", " D"}}},
        {"LF alone ends a line too", "AB\nCD", {{"AB", "CD"}}},
        {"CR alone takes the head back: the glyphs print over each other", "ABC\r__", {{"__C"}}},
        {"a form feed ends the page; its line end leaves the first line empty",
         "one\r\n\f\r\ntwo", {{"one"}, {"", "two"}}},
        {"a form feed in a line puts the rest on the next page at the left", "AB\fCD", {{"AB"}, {"CD"}}},
        {"80 glyphs fill a line and the line end after them adds none", eighty + "\r\nY", {{eighty, "Y"}}},
        {"the 81st glyph goes to the next line", eighty + "ZZ", {{eighty, "ZZ"}}},
        {"a full page ends itself", sixtySix + "67", {numbered, {"67"}}},
        {"66 line feeds begin the next page as a form feed would", "A" + sixtySixth + "B\fC", {{"A"}, {"B"}, {"C"}}},
        {"a page on which nothing shows is no page", std::string("\f\r\n\f   \r\n\f\0\xFF\f", 13), {}},
        {"nor is the sheet that a last form feed and line end begin", "A\f\r\n\f", {{"A"}}},
        {"every other code is a glyph of code page 437", "\x01\t\x1B\x1A\x7F\xDB", {{"\x01\t\x1B\x1A\x7F\xDB"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(pagesOf(c.stream), c.pages) << c.what;
}

TEST(PageLayout, TakesThePaperItIsGiven) {
    // The format is {columns, lines}: 2 columns wrap "ABCDE" into AB, CD, E, which fill 3 lines;
    // F, G, H make the second page.
    EXPECT_EQ(pagesOf("ABCDE\nF\nG\nH", {2, 3}), (Pages{{"AB", "CD", "E"}, {"F", "G", "H"}}));
}

// A generated stream of glyphs, blanks and controls, fed whole and in
// pieces: the same pages come out, every glyph that shows is on one of them
// once and in order, and every run stands inside the page.
TEST(PageLayout, GeneratedStreamsKeepEveryGlyphInPlace) {
    // A fixed seed makes every round repeatable, so the round number in a failure message is
    // enough to reproduce it.
    std::mt19937 random(26);
    // The NUL is appended on its own because a string built from a C string stops at the first
    // NUL.
    const std::string alphabet = std::string("ABCxyz09 \r\n\f\x01\x1A\xB3\xFF", 16) + std::string(1, '\0');
    for (int round = 0; round < 200; ++round) {
        std::string stream;
        const int size = std::uniform_int_distribution<int>(0, 3000)(random);
        for (int i = 0; i < size; ++i) {
            // Picks run over the 17 alphabet bytes plus 11 more values that add a blank or "W", so
            // long runs of glyphs and blanks are common.
            const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()) + 10)(random);
            // Mostly glyphs and blanks; a long line now and then.
            stream += pick < static_cast<int>(alphabet.size()) ? alphabet[pick] : (pick % 2 ? ' ' : 'W');
        }
        const PageFormat format{std::uniform_int_distribution<int>(1, 90)(random),
                                std::uniform_int_distribution<int>(1, 70)(random)};
        std::vector<Page> whole, pieces;
        PageLayout one(format, [&](const Page& p) { whole.push_back(p); });
        one.feed(stream);
        one.end();
        PageLayout many(format, [&](const Page& p) { pieces.push_back(p); });
        for (std::size_t at = 0; at < stream.size();) {
            // Pieces of 0 to 40 bytes include empty feeds; substr clamps the last piece at the end
            // of the stream.
            const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 40)(random);
            many.feed(std::string_view(stream).substr(at, n));
            at += n;
        }
        many.end();

        ASSERT_EQ(whole.size(), pieces.size()) << "round " << round;
        std::string shown, expected;
        for (std::size_t p = 0; p < whole.size(); ++p) {
            // A page handed out always has at least one run, consistent with blank pages not being
            // emitted.
            ASSERT_FALSE(whole[p].runs.empty());
            ASSERT_EQ(whole[p].runs.size(), pieces[p].runs.size()) << "round " << round;
            for (std::size_t r = 0; r < whole[p].runs.size(); ++r) {
                const PrintedRun& run = whole[p].runs[r];
                EXPECT_EQ(run.line, pieces[p].runs[r].line);
                EXPECT_EQ(run.column, pieces[p].runs[r].column);
                EXPECT_EQ(run.bytes, pieces[p].runs[r].bytes);
                EXPECT_TRUE(run.line >= 0 && run.line < format.lines && run.column >= 0 &&
                            run.column + static_cast<int>(run.bytes.size()) <= format.columns)
                    << "round " << round << ": a run at line " << run.line << ", column " << run.column;
                shown += run.bytes;
            }
        }
        // Expected glyphs are the stream minus line ends, form feeds and blank bytes; since runs
        // are concatenated in order, equality means each visible glyph appears once and in stream
        // order.
        for (const char c : stream)
            if (c != '\r' && c != '\n' && c != '\f' && !PageLayout::blank(static_cast<unsigned char>(c))) expected += c;
        EXPECT_EQ(shown, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace platform
