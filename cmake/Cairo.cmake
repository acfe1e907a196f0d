# Drawing with cairo, with fonts found through fontconfig: the one place
# that finds them (Debian: libcairo2-dev libfontconfig-dev; the font itself
# comes from fonts-dejavu-core). Headers are included as <cairo.h>,
# <cairo-pdf.h>, <cairo-ft.h> and <fontconfig/fontconfig.h>.
#
#   Cairo::Cairo   links cairo (with its PDF and PNG surfaces and cairo-ft),
#                  FreeType and fontconfig outright;
#   Cairo::Loaded  only their headers, for code that loads the libraries when
#                  it first draws (platform/cairo_library.h), so that the
#                  program starts without them.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-pdf cairo-png cairo-ft fontconfig)
add_library(Cairo::Cairo ALIAS PkgConfig::CAIRO)
add_library(cairo_loaded INTERFACE)
target_include_directories(cairo_loaded SYSTEM INTERFACE ${CAIRO_INCLUDE_DIRS})
target_link_libraries(cairo_loaded INTERFACE ${CMAKE_DL_LIBS})
add_library(Cairo::Loaded ALIAS cairo_loaded)
