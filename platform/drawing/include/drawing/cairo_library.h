// cairo and fontconfig, loaded when a program first draws, not when it
// starts: a program that links them outright starts at half the speed
// (cairo brings some fifteen shared libraries with it, X11 among them) and
// needs megabytes of address space before its first line runs. The calls go
// through the table below, each entry named as the library names it.
#pragma once
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace platform {

#define PLATFORM_CAIRO_CALLS(X)                                                                              \
    X(cairo_create) X(cairo_destroy) X(cairo_status) X(cairo_status_to_string) X(cairo_set_source_rgb)       \
    X(cairo_set_font_face) X(cairo_set_font_size) X(cairo_set_font_options) X(cairo_get_scaled_font)         \
    X(cairo_text_extents) X(cairo_font_extents) X(cairo_show_text_glyphs) X(cairo_show_page)                 \
    X(cairo_font_face_destroy) X(cairo_font_options_create) X(cairo_font_options_destroy)                    \
    X(cairo_font_options_set_hint_style) X(cairo_font_options_set_hint_metrics)                              \
    X(cairo_scaled_font_text_to_glyphs) X(cairo_glyph_free) X(cairo_surface_status) X(cairo_surface_finish)  \
    X(cairo_surface_destroy) X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_metadata)        \
    X(cairo_ft_font_face_create_for_pattern) X(cairo_image_surface_create) X(cairo_rectangle) X(cairo_fill)     \
    X(cairo_stroke) X(cairo_set_line_width) X(cairo_move_to) X(cairo_line_to) X(cairo_select_font_face)       \
    X(cairo_show_text) X(cairo_surface_flush) X(cairo_surface_write_to_png_stream)                           \
    X(cairo_debug_reset_static_data)

#define PLATFORM_FONTCONFIG_CALLS(X)                                                                         \
    X(FcNameParse) X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternDestroy)            \
    X(FcPatternGetInteger) X(FcPatternGetCharSet) X(FcCharSetHasChar) X(FcFini)

struct CairoLibrary {
#define PLATFORM_CAIRO_ENTRY(name) decltype(&::name) name = nullptr;
    PLATFORM_CAIRO_CALLS(PLATFORM_CAIRO_ENTRY)
    PLATFORM_FONTCONFIG_CALLS(PLATFORM_CAIRO_ENTRY)
#undef PLATFORM_CAIRO_ENTRY
};

// The libraries, loaded on the first call and kept; nullptr when they cannot
// be, with `problem` saying why ("libcairo.so.2: cannot open shared object
// file ...").
const CairoLibrary* cairoLibrary(std::string& problem);

}  // namespace platform
