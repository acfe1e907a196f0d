// The printer's pages: a print stream laid on paper as the printer lays it.
//
// The stream is code page 437 bytes with three controls: CR takes the head
// back to the first column, LF feeds one line (and takes the head back too,
// as a printer set to add a carriage return does), FF feeds to the top of the
// next page. Every other byte is a glyph of its own, code page 437's picture
// for the control codes included. A line holds `columns` glyphs; a glyph past
// the last column goes to the next line. A page holds `lines` lines; feeding
// past the last one begins the next page, as a form feed does.
//
// A page ends at a form feed, when it is full, and at the end of the stream.
// A page on which nothing shows (only blanks and line ends: the printer would
// feed the sheet out empty) is no page of the printout and is never given out.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The paper of the PC's printer: 80 columns at 10 characters an inch, 66
// lines at 6 lines an inch on 11-inch paper.
struct PageFormat {
    int columns = 80;
    int lines = 66;
};

// Glyphs that the head printed side by side on one line: none of them a
// blank (codes 0, 32, 255), so a page's runs are all that shows on it.
struct PrintedRun {
    int line = 0;       // from 0, the top of the page
    int column = 0;     // from 0, the left of the line
    std::string bytes;  // code page 437; never CR, LF or FF
};

struct Page {
    std::vector<PrintedRun> runs;  // in the order they were printed
};

class PageLayout {
public:
    using PageDone = std::function<void(const Page&)>;

    // `done` is given each page that ends and shows something, in order.
    PageLayout(PageFormat format, PageDone done);

    // The next bytes of the stream.
    void feed(std::string_view bytes);
    // The stream has ended: the page in progress ends.
    void end();

    // Pages given out so far.
    long pages() const { return pages_; }

    // Blank codes show nothing: the blank, code 0 and code 255.
    static bool blank(unsigned char code) { return code == 0 || code == ' ' || code == 0xFF; }

private:
    void lineFeed();
    void endPage();
    PageFormat format_;
    PageDone done_;
    Page page_;
    int line_ = 0, column_ = 0;
    long pages_ = 0;
};

}  // namespace platform
