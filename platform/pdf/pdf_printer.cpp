// The PDF printer: the font from fontconfig, the temporary file that replaces
// the PDF at the end, and the pages drawn with cairo's PDF surface.
#include "pdf/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "drawing/cairo_library.h"
#include "pc/cp437.h"
#include "devices/host_notes.h"

namespace platform {
namespace fs = std::filesystem;

PdfGeometry PdfGeometry::of(PageFormat format) {
    constexpr double margin = 36, cellShape = 0.6;  // 10 characters and 6 lines an inch
    PdfGeometry g;
    const double columns = std::max(format.columns, 1), lines = std::max(format.lines, 1);
    g.linePitch = std::min((g.pageHeight - 2 * margin) / lines, (g.pageWidth - 2 * margin) / (columns * cellShape));
    g.columnPitch = g.linePitch * cellShape;
    g.left = (g.pageWidth - columns * g.columnPitch) / 2;
    g.top = (g.pageHeight - lines * g.linePitch) / 2;
    return g;
}

// Only the last four bytes are compared after ASCII capitals are folded: "REPORT.PDF" is true,
// "a.pdf.bak" false, and any path shorter than four bytes false.
bool isPdfName(std::string_view path) {
    if (path.size() < 4) return false;
    std::string end(path.substr(path.size() - 4));
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".pdf";
}

namespace {

// The fontconfig pattern asks for the family and for monospaced spacing.
constexpr const char* fontName = "DejaVu Sans Mono:spacing=mono";

// The font that fontconfig gives for DejaVu Sans Mono, when it is monospaced
// and has every glyph of code page 437 (another font may stand in for it).
struct FontMatch {
    FcPattern* pattern = nullptr;  // owned by the caller
    std::string problem;
};

// Substitution runs before FcFontMatch, and the match may be another family, so the result is
// checked for monospaced spacing and for the Unicode character of every code that is not blank.
// Each failing path destroys the patterns it made; only success hands a pattern to the caller.
FontMatch matchFont(const CairoLibrary& cairo) {
    FcPattern* wanted = cairo.FcNameParse(reinterpret_cast<const FcChar8*>(fontName));
    if (!wanted || !cairo.FcConfigSubstitute(nullptr, wanted, FcMatchPattern)) {
        if (wanted) cairo.FcPatternDestroy(wanted);
        return {nullptr, "fontconfig cannot be used"};
    }
    cairo.FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = cairo.FcFontMatch(nullptr, wanted, &result);
    cairo.FcPatternDestroy(wanted);
    const std::string missing =
        "no monospaced font with every code page 437 glyph (DejaVu Sans Mono, Debian's fonts-dejavu-core)";
    if (!found) return {nullptr, missing};
    int spacing = FC_PROPORTIONAL;
    FcCharSet* glyphs = nullptr;
    bool complete = cairo.FcPatternGetInteger(found, FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO &&
                    cairo.FcPatternGetCharSet(found, FC_CHARSET, 0, &glyphs) == FcResultMatch;
    // Codes that PageLayout counts as blank need not be in the font.
    for (int code = 0; complete && code < 256; ++code)
        complete = PageLayout::blank(static_cast<unsigned char>(code)) ||
                   cairo.FcCharSetHasChar(glyphs, cp437ToUnicode(static_cast<std::uint8_t>(code)));
    if (!complete) {
        cairo.FcPatternDestroy(found);
        return {nullptr, missing};
    }
    return {found, {}};
}

}  // namespace

// Runs the same check that open makes and drops the font at once, so only the reason is kept.
std::string PdfPrinter::fontProblem() {
    std::string problem;
    const CairoLibrary* calls = cairoLibrary(problem);
    if (!calls) return problem;
    const CairoLibrary& cairo = *calls;
    FontMatch match = matchFont(cairo);
    if (match.pattern) cairo.FcPatternDestroy(match.pattern);
    return match.problem;
}

struct PdfPrinter::Drawing {
    Drawing(std::string pathGiven, std::string creatorName, PageFormat pageFormat)
        : target(std::move(pathGiven)),
          creator(std::move(creatorName)),
          geometry(PdfGeometry::of(pageFormat)),
          layout(pageFormat, [this](const Page& page) { draw(page); }) {
        // A symbolic link keeps pointing at the file it names.
        std::error_code error;
        // rename onto a link would replace the link itself with a regular file; with the link
        // resolved, the named file is the one replaced. On an error the path stays as given.
        if (fs::is_symlink(target, error)) {
            const fs::path named = fs::weakly_canonical(target, error);
            if (!error) target = named.string();
        }
    }
    // Without finish the temporary file is removed here, so an unfinished run leaves the PDF as it
    // was.
    ~Drawing() { discard(); }

    bool open();
    bool fail(const std::string& reason);
    // An errno of 0 becomes EIO so that the note always carries a reason.
    bool failErrno(int error) { return fail(std::strerror(error ? error : EIO)); }
    void draw(const Page& page);
    bool finish();
    void closeCairo();
    void discard();
    static cairo_status_t writeOut(void* closure, const unsigned char* data, unsigned int length);

    std::string target, creator;
    // Set by open; draw runs only from layout.feed after open has succeeded, so calls is set
    // whenever draw dereferences it.
    const CairoLibrary* calls = nullptr;  // once the drawing has begun
    PdfGeometry geometry;
    PageLayout layout;
    std::string temp;
    std::FILE* file = nullptr;
    bool opened = false, failed = false;
    // The first errno seen by writeOut, kept so that a later cairo error can be reported with the
    // host's reason.
    int writeError = 0;

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double baseline = 0;  // below a line's top
    // Each code's glyph in the font and its text.
    std::array<unsigned long, 256> glyphIndex{};
    std::array<std::string, 256> glyphText;
    // One line's glyphs, text and clusters, kept between lines.
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string text;
};

// Marks the printer failed, so take, draw and finish do nothing more, and removes the temporary
// file.
bool PdfPrinter::Drawing::fail(const std::string& reason) {
    noteHostFailure("PDF file " + target, reason);
    failed = true;
    discard();
    return false;
}

cairo_status_t PdfPrinter::Drawing::writeOut(void* closure, const unsigned char* data, unsigned int length) {
    // A write that failed inside the buffer's flush may still count the
    // bytes as taken; the file's error mark tells.
    auto* self = static_cast<Drawing*>(closure);
    // Returning a write error puts cairo's surface in an error state, which draw and finish check.
    if (std::fwrite(data, 1, length, self->file) == length && !std::ferror(self->file)) return CAIRO_STATUS_SUCCESS;
    if (!self->writeError) self->writeError = errno ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
}

// Makes the temporary file beside the PDF and the cairo surface on it.
bool PdfPrinter::Drawing::open() {
    // Set before anything can fail, so a failed open is never tried again; take then sees failed.
    opened = true;
    // A file that is there keeps its permissions; a read-only one, or one
    // that is no regular file, is not replaced.
    mode_t mode = 0;
    struct stat old {};
    // The mask 07777 keeps the permission bits together with setuid, setgid and sticky.
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return failErrno(EISDIR);
        if (!S_ISREG(old.st_mode)) return fail("not a regular file");
        if (::access(target.c_str(), W_OK) != 0) return failErrno(errno);
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failErrno(errno);
    }
    // A new file gets 0666 less the umask, as an ordinary creation would. The umask can be read
    // only by setting it, so it is set to 0 and put back at once; with umask 022 the mode is 0644.
    if (mode == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const fs::path where(target);
    // For "out/report.pdf" the pattern is "out/.report.pdf.XXXXXX": a hidden file in the same
    // directory, so the final rename stays within one file system.
    std::string pattern = (where.parent_path() / ("." + where.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return failErrno(errno);
    // Recorded before fdopen, so that discard removes the file if any later step fails.
    temp = pattern;
    ::fchmod(fd, mode);
    file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        return failErrno(error);
    }

    std::string problem;
    calls = cairoLibrary(problem);
    if (!calls) return fail(problem);
    const CairoLibrary& cairo = *calls;
    FontMatch font = matchFont(cairo);
    if (!font.pattern) return fail(font.problem);
    cairo_font_face_t* face = cairo.cairo_ft_font_face_create_for_pattern(font.pattern);
    cairo.FcPatternDestroy(font.pattern);

    // The surface writes through writeOut into the temporary file; its size is in points.
    surface = cairo.cairo_pdf_surface_create_for_stream(writeOut, this, geometry.pageWidth, geometry.pageHeight);
    cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, where.filename().c_str());
    cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    cr = cairo.cairo_create(surface);
    cairo.cairo_set_font_face(cr, face);
    cairo.cairo_font_face_destroy(face);
    cairo_font_options_t* options = cairo.cairo_font_options_create();
    // With hinting off, glyphs stand exactly at the computed column positions and are not snapped
    // to a grid.
    cairo.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo.cairo_set_font_options(cr, options);
    cairo.cairo_font_options_destroy(options);

    // The font's own advance fills a column; its height is centred on a line.
    cairo.cairo_set_font_size(cr, 1);
    cairo_text_extents_t one{};
    cairo.cairo_text_extents(cr, "0", &one);
    // At size 1 the advance of "0" is measured, so the size is chosen to make one advance fill one
    // column; an advance of 0.6 with a columnPitch of 6.545 gives size 10.9. With no advance the
    // line pitch is used.
    cairo.cairo_set_font_size(cr, one.x_advance > 0 ? geometry.columnPitch / one.x_advance : geometry.linePitch);
    cairo_font_extents_t extents{};
    cairo.cairo_font_extents(cr, &extents);
    // The font's ascent plus descent is centred in the line pitch, then the ascent is added to
    // reach the baseline below the line's top.
    baseline = (geometry.linePitch - (extents.ascent + extents.descent)) / 2 + extents.ascent;

    cairo_scaled_font_t* scaled = cairo.cairo_get_scaled_font(cr);
    // The UTF-8 text and glyph index of each code are found once here; a code that maps to no
    // glyph or to several keeps index 0.
    for (int code = 0; code < 256; ++code) {
        glyphText[code] = cp437ToUtf8(static_cast<std::uint8_t>(code));
        cairo_glyph_t* found = nullptr;
        int count = 0;
        if (cairo.cairo_scaled_font_text_to_glyphs(scaled, 0, 0, glyphText[code].data(), static_cast<int>(glyphText[code].size()),
                                             &found, &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count == 1)
            glyphIndex[code] = found[0].index;
        cairo.cairo_glyph_free(found);
    }
    cairo.cairo_set_source_rgb(cr, 0, 0, 0);
    if (cairo.cairo_status(cr) != CAIRO_STATUS_SUCCESS) return fail(cairo.cairo_status_to_string(cairo.cairo_status(cr)));
    return true;
}

// Glyphs gather until the line changes and are then shown in one call, with one cluster per byte
// tying each glyph to its UTF-8 text, so the page carries the text as well as the glyphs. x moves
// one columnPitch per byte, whatever the font's own advance.
void PdfPrinter::Drawing::draw(const Page& page) {
    if (failed) return;
    const CairoLibrary& cairo = *calls;
    auto flush = [&]() {
        if (glyphs.empty()) return;
        cairo.cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                               cairo_text_cluster_flags_t{});
        glyphs.clear();
        clusters.clear();
        text.clear();
    };
    int line = -1;
    for (const PrintedRun& run : page.runs) {
        if (run.line != line) flush(), line = run.line;
        const double y = geometry.top + run.line * geometry.linePitch + baseline;
        double x = geometry.left + run.column * geometry.columnPitch;
        for (const char c : run.bytes) {
            const auto code = static_cast<unsigned char>(c);
            glyphs.push_back({glyphIndex[code], x, y});
            clusters.push_back({static_cast<int>(glyphText[code].size()), 1});
            text += glyphText[code];
            x += geometry.columnPitch;
        }
    }
    flush();
    // After the page ends, writeError is preferred as the reason because it holds the host's error
    // behind a cairo write error.
    cairo.cairo_show_page(cr);
    if (cairo.cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (writeError)
            failErrno(writeError);
        else
            fail(cairo.cairo_status_to_string(cairo.cairo_status(cr) ? cairo.cairo_status(cr) : cairo.cairo_surface_status(surface)));
    }
}

// The context is destroyed before the surface it draws on, and both handles are cleared.
void PdfPrinter::Drawing::closeCairo() {
    if (cr) calls->cairo_destroy(cr);
    if (surface) calls->cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
}

// Each handle is cleared after it is released, so a second call changes nothing more.
void PdfPrinter::Drawing::discard() {
    closeCairo();
    if (file) std::fclose(file);
    file = nullptr;
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
}

// layout.end may draw the last page through draw, which can fail, so failed is checked again after
// it.
bool PdfPrinter::Drawing::finish() {
    if (failed) return false;
    if (!opened) return true;
    layout.end();
    if (failed) return false;
    // No page was drawn: the temporary file is removed and the PDF is left as it was.
    if (layout.pages() == 0) {
        discard();
        return true;
    }
    const CairoLibrary& cairo = *calls;
    cairo.cairo_destroy(cr);
    cr = nullptr;
    // Finishing writes the rest of the PDF through writeOut, so its status is checked only after
    // this call.
    cairo.cairo_surface_finish(surface);
    const cairo_status_t status = cairo.cairo_surface_status(surface);
    cairo.cairo_surface_destroy(surface);
    surface = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
        return writeError ? failErrno(writeError) : fail(cairo.cairo_status_to_string(status));
    // The data is flushed and synced to disk before the rename, so the new name never points to a
    // file that is only partly written.
    if (std::fflush(file) != 0 || std::ferror(file) || ::fsync(::fileno(file)) != 0)
        return failErrno(writeError ? writeError : errno);
    const int closed = std::fclose(file);
    file = nullptr;
    if (closed != 0) return failErrno(errno);
    // rename replaces the target in one step: readers see either the old PDF or the whole new one.
    if (::rename(temp.c_str(), target.c_str()) != 0) return failErrno(errno);
    // Cleared so that the destructor's discard does not try to remove the name.
    temp.clear();
    // Make the new name itself durable too; a failure here loses nothing.
    const int folder = ::open(fs::path(target).parent_path().empty() ? "." : fs::path(target).parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

PdfPrinter::PdfPrinter(std::string path, std::string creator, PageFormat format)
    : drawing_(std::make_unique<Drawing>(std::move(path), std::move(creator), format)) {}

PdfPrinter::~PdfPrinter() = default;

// The file is made only on the first bytes, so a run with no output makes no temporary file. feed
// may end pages and so call draw, which can fail; hence failed is returned after the feed.
bool PdfPrinter::take(std::string_view bytes) {
    Drawing& d = *drawing_;
    if (d.failed) return false;
    if (!d.opened && !d.open()) return false;
    d.layout.feed(bytes);
    return !d.failed;
}

bool PdfPrinter::finish() { return drawing_->finish(); }

// Counts pages that the layout has ended, whether or not they have been written yet.
long PdfPrinter::pages() const { return drawing_->layout.pages(); }

const std::string& PdfPrinter::path() const { return drawing_->target; }

}  // namespace platform
