# Drawing with cairo, with fonts found through fontconfig: the one place
# that finds them (Debian: libcairo2-dev libfontconfig-dev; the font itself
# comes from fonts-dejavu-core). A part that draws links `Cairo::Cairo`,
# which brings cairo (with its PDF and PNG surfaces), cairo-ft, FreeType and
# fontconfig, their headers included as <cairo.h>, <cairo-pdf.h>,
# <cairo-ft.h> and <fontconfig/fontconfig.h>.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-pdf cairo-png cairo-ft fontconfig)
add_library(Cairo::Cairo ALIAS PkgConfig::CAIRO)
