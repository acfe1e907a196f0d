/*
 * Draws in memory on a cairo RGB image surface and writes the result as a PNG file through
 * writeNewFile. The constructor loads cairo and makes the surface and its context; if either step
 * fails, cr stays null, ready() is false, and every drawing call returns without effect. Each
 * drawing call sets its own colour, and where needed its line width, so no call relies on state
 * left by another. writePng checks the context for errors, encodes the whole PNG into memory
 * first, and only then hands the bytes over, so a failed encoding writes no file.
 */
#include "picture/picture.h"

#include <vector>

#include "devices/new_file.h"
#include "drawing/cairo_library.h"

namespace platform {

namespace {

// Collects cairo's PNG stream in the vector passed as the closure; success is always reported,
// because growing the vector either works or throws.
cairo_status_t appendBytes(void* to, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(to);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// c and surface are set only once the surface is made; a non-null cr is what marks the picture
// ready.
struct Picture::Drawing {
    const CairoLibrary* c = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

Picture::Picture(int width, int height) : drawing_(std::make_unique<Drawing>()) {
    const CairoLibrary* c = cairoLibrary(problem_);
    if (!c) return;
    // Sizes the surface cannot take show up as an error status, whose text goes into problem_.
    cairo_surface_t* surface = c->cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (c->cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        problem_ = c->cairo_status_to_string(c->cairo_surface_status(surface));
        c->cairo_surface_destroy(surface);
        return;
    }
    drawing_->c = c;
    drawing_->surface = surface;
    drawing_->cr = c->cairo_create(surface);
    // The surface is painted white here, so the picture starts white as the header says.
    fill(0, 0, width, height, {1, 1, 1});
}

Picture::~Picture() {
    // Only a ready picture holds a context and surface to release.
    if (!ready()) return;
    drawing_->c->cairo_destroy(drawing_->cr);
    drawing_->c->cairo_surface_destroy(drawing_->surface);
    // The fonts cairo found through fontconfig are kept in caches of both
    // libraries until they are told to let go: with no picture left, let
    // them, so that nothing stays allocated when the program ends.
    drawing_->c->cairo_debug_reset_static_data();
    // Run after the context and surface are destroyed, so no font they used is still held.
    drawing_->c->FcFini();
}

bool Picture::ready() const { return drawing_->cr != nullptr; }

void Picture::fill(double x, double y, double width, double height, Colour colour) {
    if (!ready()) return;
    const CairoLibrary& c = *drawing_->c;
    c.cairo_set_source_rgb(drawing_->cr, colour.red, colour.green, colour.blue);
    c.cairo_rectangle(drawing_->cr, x, y, width, height);
    c.cairo_fill(drawing_->cr);
}

void Picture::frame(double x, double y, double width, double height, double lineWidth, Colour colour) {
    if (!ready()) return;
    const CairoLibrary& c = *drawing_->c;
    c.cairo_set_source_rgb(drawing_->cr, colour.red, colour.green, colour.blue);
    c.cairo_set_line_width(drawing_->cr, lineWidth);
    c.cairo_rectangle(drawing_->cr, x, y, width, height);
    c.cairo_stroke(drawing_->cr);
}

void Picture::line(double x1, double y1, double x2, double y2, double lineWidth, Colour colour) {
    if (!ready()) return;
    const CairoLibrary& c = *drawing_->c;
    c.cairo_set_source_rgb(drawing_->cr, colour.red, colour.green, colour.blue);
    c.cairo_set_line_width(drawing_->cr, lineWidth);
    c.cairo_move_to(drawing_->cr, x1, y1);
    c.cairo_line_to(drawing_->cr, x2, y2);
    c.cairo_stroke(drawing_->cr);
}

void Picture::text(double x, double y, double size, const std::string& text, Colour colour) {
    if (!ready()) return;
    const CairoLibrary& c = *drawing_->c;
    c.cairo_set_source_rgb(drawing_->cr, colour.red, colour.green, colour.blue);
    // The face is chosen by name on each call; size is in user units, which are pixels on this
    // surface.
    c.cairo_select_font_face(drawing_->cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    c.cairo_set_font_size(drawing_->cr, size);
    c.cairo_move_to(drawing_->cr, x, y);
    c.cairo_show_text(drawing_->cr, text.c_str());
}

std::string Picture::writePng(const std::string& path) {
    // Every failure comes back as text naming the path; nothing is thrown here.
    if (!ready()) return path + ": cannot draw: " + problem_;
    const CairoLibrary& c = *drawing_->c;
    if (c.cairo_status(drawing_->cr) != CAIRO_STATUS_SUCCESS)
        return path + ": cannot draw: " + c.cairo_status_to_string(c.cairo_status(drawing_->cr));
    // Flushed so that all drawing has reached the pixels before they are encoded.
    c.cairo_surface_flush(drawing_->surface);
    std::vector<unsigned char> png;
    const cairo_status_t status = c.cairo_surface_write_to_png_stream(drawing_->surface, appendBytes, &png);
    if (status != CAIRO_STATUS_SUCCESS) return path + ": cannot make the PNG: " + c.cairo_status_to_string(status);
    // The encoded bytes go to writeNewFile, whose empty result or reason is returned as it is.
    return writeNewFile(path, png);
}

}  // namespace platform
