// The print stream laid out in pages: the head's line and column are
// followed byte by byte, and the glyphs that show are kept as runs.
#include "devices/page_layout.h"

#include <algorithm>
#include <utility>

namespace platform {

PageLayout::PageLayout(PageFormat format, PageDone done) : format_(format), done_(std::move(done)) {
    format_.columns = std::max(format_.columns, 1);
    format_.lines = std::max(format_.lines, 1);
}

void PageLayout::endPage() {
    if (!page_.runs.empty()) {
        ++pages_;
        done_(page_);
    }
    page_.runs.clear();
    line_ = 0;
    column_ = 0;
}

void PageLayout::lineFeed() {
    column_ = 0;
    if (++line_ >= format_.lines) endPage();
}

void PageLayout::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        switch (code) {
        case '\r':
            column_ = 0;
            continue;
        case '\n':
            lineFeed();
            continue;
        case '\f':
            endPage();
            continue;
        default:
            break;
        }
        if (column_ >= format_.columns) lineFeed();
        if (!blank(code)) {
            // The glyph goes on the run that ends just before it, if any.
            PrintedRun* last = page_.runs.empty() ? nullptr : &page_.runs.back();
            if (last && last->line == line_ && last->column + static_cast<int>(last->bytes.size()) == column_)
                last->bytes.push_back(c);
            else
                page_.runs.push_back({line_, column_, std::string(1, c)});
        }
        ++column_;
    }
}

void PageLayout::end() { endPage(); }

}  // namespace platform
