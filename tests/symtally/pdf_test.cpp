// The printer's pages as PDF, judged by poppler: the same key script run to
// a print file and to a PDF, and print files turned into PDFs with --pages.
// What poppler reads back (the words of each line and where they stand, the
// pages, the fonts, a picture of the first page) must be what the print
// file says, read as a printer reads it.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "pc/cp437.h"
#include "tests/symtally/symtally_run.h"

namespace symtally::e2e {
namespace {

using test_support::runCommand;
using test_support::RunResult;
using test_support::runProgram;

// One word that shows on a page: its line and column from 0, its text UTF-8.
struct Word {
    int line = 0, column = 0;
    std::string text;
    bool operator==(const Word&) const = default;
};
using PageWords = std::vector<Word>;

bool blank(char c) { return c == ' ' || c == '\0' || c == '\xFF'; }

// The print file as a printer reads it, on its own terms: form feeds and
// every 66th line end pages, CR LF ends a line, and a page on which nothing
// shows is no page. Lines must fit the 80 columns here.
std::vector<PageWords> printedPages(const std::string& print) {
    std::vector<PageWords> pages;
    PageWords page;
    int line = 0;
    auto endPage = [&]() {
        if (!page.empty()) pages.push_back(page);
        page.clear();
        line = 0;
    };
    std::string text;
    auto endLine = [&]() {
        EXPECT_LE(text.size(), 80u) << "a line wider than the paper: " << text;
        for (std::size_t at = 0; at < text.size();) {
            if (blank(text[at])) {
                ++at;
                continue;
            }
            const std::size_t from = at;
            while (at < text.size() && !blank(text[at])) ++at;
            page.push_back({line, static_cast<int>(from), platform::cp437StringToUtf8(text.substr(from, at - from))});
        }
        text.clear();
    };
    for (const char c : print) {
        if (c == '\r') continue;
        if (c == '\n') {
            endLine();
            if (++line == 66) endPage();
        } else if (c == '\f') {
            endLine();
            endPage();
        } else {
            text += c;
        }
    }
    endLine();
    endPage();
    return pages;
}

std::string run(const std::string& command) {
    const test_support::CommandResult r = runCommand(command);
    EXPECT_EQ(r.status, 0) << command;
    return r.output;
}

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c == at) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int pdfPages(const fs::path& pdf) {
    const std::string info = run("pdfinfo " + shellQuote(pdf.string()));
    const auto at = info.find("\nPages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 7));
}

// A word as pdftotext -bbox places it, in points from the page's top left.
struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::string unescape(std::string text) {
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities)
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + c.size()))
            text.replace(at, entity.size(), c);
    return text;
}

std::vector<std::vector<Box>> boxesOf(const fs::path& pdf) {
    const std::string xml = run("pdftotext -bbox " + shellQuote(pdf.string()) + " -");
    std::vector<std::vector<Box>> pages;
    auto number = [&](std::size_t from, const char* name) {
        const auto at = xml.find(std::string(name) + "=\"", from);
        return std::stod(xml.substr(at + std::string(name).size() + 2));
    };
    for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
        if (xml.compare(at, 6, "<page ") == 0) pages.emplace_back();
        if (xml.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
        const auto textAt = xml.find('>', at) + 1;
        pages.back().push_back({number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax"),
                                unescape(xml.substr(textAt, xml.find("</word>", textAt) - textAt))});
    }
    return pages;
}

// The straight line a + b * n through the points (n, v), by least squares;
// returns the largest distance of a point from it.
double fitLine(const std::vector<std::pair<int, double>>& points, double& a, double& b) {
    double sn = 0, sv = 0, snn = 0, snv = 0;
    for (const auto& [n, v] : points) sn += n, sv += v, snn += double(n) * n, snv += n * v;
    const double count = static_cast<double>(points.size());
    b = (count * snv - sn * sv) / (count * snn - sn * sn);
    a = (sv - b * sn) / count;
    double worst = 0;
    for (const auto& [n, v] : points) worst = std::max(worst, std::fabs(a + b * n - v));
    return worst;
}

// Everything poppler can say of `pdf` against the print file `print`.
void expectPagesOf(const std::string& print, const fs::path& pdf) {
    const std::vector<PageWords> expected = printedPages(print);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(pdfPages(pdf), static_cast<int>(expected.size()));

    // The words of each line, in the order of the lines.
    const std::vector<std::string> texts = split(run("pdftotext -layout " + shellQuote(pdf.string()) + " -"), '\f');
    for (std::size_t p = 0; p < expected.size() && p < texts.size(); ++p) {
        std::vector<std::vector<std::string>> want, got;
        for (const Word& w : expected[p]) {
            if (want.empty() || w.line != expected[p][&w - expected[p].data() - 1].line) want.emplace_back();
            want.back().push_back(w.text);
        }
        for (const std::string& line : split(texts[p], '\n'))
            if (!wordsOf(line).empty()) got.push_back(wordsOf(line));
        EXPECT_EQ(got, want) << "page " << p + 1;
    }

    // Each word at its column and line, all on one grid of the printer's
    // proportion: 10 columns to 6 lines.
    const std::vector<std::vector<Box>> boxes = boxesOf(pdf);
    ASSERT_EQ(boxes.size(), expected.size());
    std::vector<std::pair<int, double>> lefts, tops;
    for (std::size_t p = 0; p < expected.size(); ++p) {
        std::vector<Box> placed = boxes[p];
        std::sort(placed.begin(), placed.end(), [](const Box& a, const Box& b) {
            return std::round(a.yMin) != std::round(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        ASSERT_EQ(placed.size(), expected[p].size()) << "page " << p + 1;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Word& w = expected[p][i];
            EXPECT_EQ(placed[i].text, w.text) << "page " << p + 1 << " line " << w.line << " column " << w.column;
            lefts.push_back({w.column, placed[i].xMin});
            tops.push_back({w.line, placed[i].yMin});
        }
    }
    // (cairo writes glyph positions in thousandths of the font's size: a
    // word may stand a fiftieth of a point from the grid, a column is 6.5.)
    double left = 0, columnPitch = 0, top = 0, linePitch = 0;
    EXPECT_LT(fitLine(lefts, left, columnPitch), 0.05);
    EXPECT_LT(fitLine(tops, top, linePitch), 0.05);
    EXPECT_NEAR(columnPitch / linePitch, 0.6, 0.001);
    // The 80 columns and 66 lines are on the paper, with a margin.
    EXPECT_GE(left, 18);
    EXPECT_LE(left + 80 * columnPitch, 612 - 18);
    EXPECT_GE(top, 18);
    EXPECT_LE(top + 66 * linePitch, 792 - 18);

    // Every font embedded.
    const std::vector<std::string> fonts = split(run("pdffonts " + shellQuote(pdf.string())), '\n');
    ASSERT_GT(fonts.size(), 3u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        const std::vector<std::string> columns = wordsOf(fonts[i]);
        if (columns.empty()) continue;
        ASSERT_GE(columns.size(), 6u) << fonts[i];
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "not embedded: " << fonts[i];
    }
}

// The names in a folder that begin with "." : temporary files left over.
std::vector<std::string> hiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
}

// A headless run of the dialog whose printer is `printFile` under the run's
// folder.
struct PdfRun : SymtallyRun {
    RunResult runTo(const std::string& printFile, const std::string& keys, std::optional<rlim_t> fileSizeLimit = {}) {
        writeFile(root / "keys", keys);
        const std::vector<std::string> args = {
            "--drive",   "A=" + drive('A').string(),  "--drive", "B=" + drive('B').string(),
            "--printer", (root / printFile).string(), "--keys",  (root / "keys").string(),
            "--clock",   "12-05-1983 10:15:20"};
        test_support::RunOptions options;
        options.fileSizeLimit = fileSizeLimit;
        return runProgram(SYMTALLY_BIN, args, options);
    }
    RunResult pages(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--pages"};
        all.insert(all.end(), args.begin(), args.end());
        return runProgram(SYMTALLY_BIN, all, test_support::inFolder(root));
    }
};

const std::string toRunDialog = "<Enter>N<Enter>A<Enter>";
const std::string threePrograms =
    toRunDialog + "SPLAT<Enter><Enter><Enter>PROG1<Enter><Enter><Enter>NOSUCH<Enter><Enter><Enter>PROG2<Enter><Enter>"
                  "<Enter><Enter>";

TEST(PdfPrinter, TheRunsPagesAreThoseOfItsPrintFile) {
    PdfRun r;
    r.standardDrives();
    r.put('A', "SPLAT.BAS");
    const RunResult text = r.runTo("out.prn", threePrograms);
    ASSERT_EQ(text.status, 0) << text.err;
    const RunResult pdf = r.runTo("out.pdf", threePrograms);
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.err, text.err);  // the missing program told alike
    const std::string print = readFile(r.root / "out.prn");
    ASSERT_GE(printedPages(print).size(), 4u);  // a listing of two pages among them
    expectPagesOf(print, r.root / "out.pdf");
    EXPECT_TRUE(hiddenNames(r.root).empty());
}

TEST(PdfPrinter, APictureOfTheFirstPageShowsTheHeaderWhereItStands) {
    PdfRun r;
    r.standardDrives();
    ASSERT_EQ(r.runTo("out.pdf", toRunDialog + "PROG1<Enter><Enter><Enter><Enter>").status, 0);
    // One point to a pixel: the boxes that poppler gives are pixels too.
    run("pdftoppm -gray -r 72 -f 1 -l 1 -singlefile " + shellQuote((r.root / "out.pdf").string()) + " " +
        shellQuote((r.root / "page").string()));
    const std::string pgm = readFile(r.root / "page.pgm");
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, most = 0;
    header >> magic >> width >> height >> most;
    ASSERT_EQ(magic, "P5");
    EXPECT_EQ(width, 612);  // US Letter
    EXPECT_EQ(height, 792);
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    ASSERT_EQ(pgm.size(), start + static_cast<std::size_t>(width) * height);
    auto darkIn = [&](double x0, double y0, double x1, double y1) {
        for (int y = std::max(0, int(y0)); y <= std::min(height - 1, int(y1)); ++y)
            for (int x = std::max(0, int(x0)); x <= std::min(width - 1, int(x1)); ++x)
                if (static_cast<unsigned char>(pgm[start + y * width + x]) < 128) return true;
        return false;
    };
    // The title block begins "* * *": its first star, then a blank column.
    const std::vector<Box> first = boxesOf(r.root / "out.pdf").front();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0].text, "*");
    EXPECT_TRUE(darkIn(first[0].xMin, first[0].yMin, first[0].xMax, first[0].yMax));
    EXPECT_FALSE(darkIn(first[0].xMax + 1, first[0].yMin, first[1].xMin - 1, first[0].yMax));
    EXPECT_FALSE(darkIn(0, 0, first[0].xMin - 2, height - 1));  // the left margin
}

TEST(PdfPrinter, EveryCodePage437GlyphIsInTheText) {
    PdfRun r;
    // Every code but the printer's controls CR, LF and FF, sixteen to a line.
    std::string print;
    for (int code = 0; code < 256; ++code) {
        print += code == '\r' || code == '\n' || code == '\f' ? ' ' : static_cast<char>(code);
        print += code % 16 == 15 ? "\r\n" : " ";
    }
    writeFile(r.root / "all.prn", print);
    const RunResult made = r.pages({"all.prn", "all.pdf"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string text = run("pdftotext " + shellQuote((r.root / "all.pdf").string()) + " -");
    for (int code = 0; code < 256; ++code) {
        if (code == '\r' || code == '\n' || code == '\f' || blank(static_cast<char>(code))) continue;
        EXPECT_NE(text.find(platform::cp437ToUtf8(static_cast<std::uint8_t>(code))), std::string::npos)
            << "code " << code << " (" << platform::cp437ToUtf8(static_cast<std::uint8_t>(code)) << ") is missing";
    }
    expectPagesOf(print, r.root / "all.pdf");
}

TEST(PdfPrinter, PagesOfAPrintFileOfManyRunsAndOfLongPages) {
    PdfRun r;
    r.standardDrives();
    r.put('A', "SPLAT.BAS");
    // The listings of three runs appended, then a page of 150 lines without
    // a form feed, which the printer feeds out as three.
    for (const std::string& keys : {threePrograms, toRunDialog + "PROG2<Enter><Enter><Enter><Enter>", threePrograms})
        ASSERT_EQ(r.runTo("out.prn", keys).status, 0);
    std::string print = readFile(r.root / "out.prn");
    for (int i = 1; i <= 150; ++i) print += "line " + std::to_string(i) + "\r\n";
    writeFile(r.root / "out.prn", print);
    const RunResult made = r.pages({"out.prn", "OUT.PDF"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out + made.err, "");
    expectPagesOf(print, r.root / "OUT.PDF");
    // Standard input serves as well.
    const RunResult piped = runProgram(SYMTALLY_BIN, {"--pages", "-", (r.root / "in.pdf").string()},
                                       test_support::withInput(print));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(pdfPages(r.root / "in.pdf"), pdfPages(r.root / "OUT.PDF"));
}

TEST(PdfPrinter, ReplacesThePdfOnlyWithPagesThatShow) {
    PdfRun r;
    r.standardDrives();
    writeFile(r.root / "out.pdf", "the pages of another day");
    fs::permissions(r.root / "out.pdf", fs::perms(0640));
    // Stopped before printing; and a run list without a program, which
    // prints only the last form feed: nothing shows, the file stays.
    EXPECT_EQ(r.runTo("out.pdf", toRunDialog + "<C-C>").status, 1);
    EXPECT_EQ(r.runTo("out.pdf", toRunDialog + "<Enter>").status, 0);
    EXPECT_EQ(readFile(r.root / "out.pdf"), "the pages of another day");
    // A run that printed replaces it whole, keeping its permissions.
    const RunResult printed = r.runTo("out.pdf", toRunDialog + "PROG1<Enter><Enter><Enter><Enter>");
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(pdfPages(r.root / "out.pdf"), 1);
    EXPECT_EQ(fs::status(r.root / "out.pdf").permissions(), fs::perms(0640));
    EXPECT_TRUE(hiddenNames(r.root).empty());
    // A symbolic link keeps pointing at the file it names.
    fs::create_directories(r.root / "kept");
    fs::rename(r.root / "out.pdf", r.root / "kept" / "listing.pdf");
    fs::create_symlink(r.root / "kept" / "listing.pdf", r.root / "link.pdf");
    ASSERT_EQ(r.runTo("link.pdf", toRunDialog + "PROG1<Enter><Enter><Enter>PROG2<Enter><Enter><Enter><Enter>").status, 0);
    EXPECT_TRUE(fs::is_symlink(r.root / "link.pdf"));
    EXPECT_EQ(pdfPages(r.root / "kept" / "listing.pdf"), 2);
}

TEST(PdfPrinter, AStoppedRunKeepsThePagesItPrinted) {
    PdfRun r;
    r.standardDrives();
    // A key while printing stops the run after the title block.
    EXPECT_EQ(r.runTo("out.pdf", toRunDialog + "PROG1<Enter><Enter><Enter><Enter><Ahead>x").status, 1);
    ASSERT_EQ(pdfPages(r.root / "out.pdf"), 1);
    EXPECT_NE(run("pdftotext " + shellQuote((r.root / "out.pdf").string()) + " -").find("Cross Reference"),
              std::string::npos);
}

TEST(PdfPrinter, APdfThatCannotBeWrittenLeavesTheFileAsItWas) {
    const struct {
        const char* what;
        std::string printer;
        std::optional<rlim_t> limit;
        std::string keys;
        std::string reason;  // the end of the host's line on standard error
    } cases[] = {
        {"a folder that is not there", "gone/out.pdf", {}, "PROG1<Enter><Enter><Enter><Enter>",
         ": No such file or directory"},
        {"too little room while the pages are drawn", "out.pdf", 2000,
         "SPLAT<Enter><Enter><Enter>PROG1<Enter><Enter><Enter><Enter>", ": File too large"},
        {"too little room for the fonts at the end", "out.pdf", 6000, "PROG1<Enter><Enter><Enter><Enter>",
         ": File too large"},
    };
    for (const auto& c : cases) {
        PdfRun r;
        r.standardDrives();
        r.put('A', "SPLAT.BAS");
        writeFile(r.root / "out.pdf", "the pages of another day");
        const RunResult run = r.runTo(c.printer, toRunDialog + c.keys, c.limit);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("symtally: PDF file " + (r.root / c.printer).string() + c.reason), std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_EQ(readFile(r.root / "out.pdf"), "the pages of another day") << c.what;
        EXPECT_TRUE(hiddenNames(r.root).empty()) << c.what;
    }
}

TEST(PdfPages, BadArgumentsAreRefusedAndNothingIsWritten) {
    PdfRun r;
    writeFile(r.root / "old.pdf", "%PDF-1.5 the pages of another day");
    writeFile(r.root / "out.prn", "A listing\r\n\f");
    writeFile(r.root / "blank.prn", "\r\n\f   \r\n\f");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"out.prn"}, 2, "symtally: --pages takes the print file IN and one argument, OUT.pdf"},
        {{"out.prn", "out.txt"}, 2, "symtally: --pages writes a PDF: the name out.txt does not end in .pdf"},
        {{"nosuch.prn", "new.pdf"}, 2, "symtally: nosuch.prn: No such file or directory"},
        {{"old.pdf", "old.pdf"}, 2, "symtally: old.pdf and old.pdf are one file"},
        {{"old.pdf", "new.pdf"}, 2, "symtally: old.pdf is a PDF already, not a print file"},
        {{"blank.prn", "old.pdf"}, 1, "symtally: blank.prn: nothing shows on any page; old.pdf is left as it was"},
        {{"out.prn", "--clock", "12-05-1983 10:15:20", "new.pdf"}, 2,
         "symtally: --pages runs alone: no other option goes with it\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = r.pages(c.args);
        EXPECT_EQ(run.status, c.status) << c.error;
        EXPECT_EQ(run.err.substr(0, c.error.size()), c.error) << run.err;
        EXPECT_EQ(readFile(r.root / "old.pdf"), "%PDF-1.5 the pages of another day");
        EXPECT_FALSE(fs::exists(r.root / "new.pdf"));
        EXPECT_TRUE(hiddenNames(r.root).empty());
    }
}

// The PDF pages are SYMTALLY's alone: the other two programs start without
// cairo and fontconfig.
TEST(PdfPrinter, OnlySymtallyLinksTheDrawing) {
    for (const char* program : {"tagn", "dirmend"}) {
        const std::string needed = run("readelf -d " + shellQuote((fs::path(BUILD_DIR) / "bin" / program).string()));
        EXPECT_EQ(needed.find("cairo"), std::string::npos) << program << ":\n" << needed;
        EXPECT_EQ(needed.find("fontconfig"), std::string::npos) << program << ":\n" << needed;
    }
}

}  // namespace
}  // namespace symtally::e2e
