// The printer's pages as a PDF file: the print stream is laid out in pages
// (page_layout.h) and each page is drawn with cairo as it ends, every glyph
// at its column and line, in a monospaced font that has every code page 437
// glyph (DejaVu Sans Mono, found through fontconfig), embedded.
//
// A PDF cannot be appended to as a print file is: it holds the pages of one
// run. They are written to a temporary file beside the PDF, which replaces
// the PDF when the run ends (finish). A run that showed nothing leaves the
// file as it was; one that ends without finish leaves no trace.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "devices/page_layout.h"
#include "devices/printer.h"

namespace platform {

// Where the pages stand on the paper, in points (1/72 inch). The paper is
// US Letter (8.5 x 11 inches), the printer's own; the printout is scaled to
// leave a margin of at least half an inch on every side, with the printer's
// proportion of 10 characters to 6 lines an inch.
struct PdfGeometry {
    double pageWidth = 612, pageHeight = 792;
    double left = 0, top = 0;              // the left edge of column 0, the top of line 0
    double columnPitch = 0, linePitch = 0;

    static PdfGeometry of(PageFormat format);
};

class PdfPrinter : public PrintSink {
public:
    // `path` is the PDF that the pages replace; `creator` is named in its
    // document information.
    PdfPrinter(std::string path, std::string creator, PageFormat format = {});
    ~PdfPrinter() override;
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    // Takes printed bytes; the temporary file is made with the first.
    bool take(std::string_view bytes) override;
    // The stream has ended: the PDF is put in place. True when it is, or
    // when no page showed anything (the file is then left alone); false when
    // it could not be written (the host's reason is noted; the file is left
    // alone too).
    bool finish();
    // Pages drawn so far.
    long pages() const;
    // The file that is replaced: the path given, or the file that it names
    // through a symbolic link.
    const std::string& path() const;

    // Empty when a font with every code page 437 glyph is found; else why not.
    static std::string fontProblem();

private:
    struct Drawing;
    std::unique_ptr<Drawing> drawing_;
};

// True when the name of `path` ends in ".pdf", in any case.
bool isPdfName(std::string_view path);

}  // namespace platform
