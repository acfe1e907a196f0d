// Loading cairo and fontconfig by the names of the interfaces that their
// headers describe.
#include "drawing/cairo_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

constexpr const char* cairoName = "libcairo.so.2";
constexpr const char* fontconfigName = "libfontconfig.so.1";

std::string loadProblem() {
    const char* why = ::dlerror();
    return why ? why : "cannot be loaded";
}

// Every call of `library` found, or the reason why one is not.
std::string load(CairoLibrary& calls) {
    void* cairo = ::dlopen(cairoName, RTLD_NOW | RTLD_LOCAL);
    if (!cairo) return loadProblem();
    void* fontconfig = ::dlopen(fontconfigName, RTLD_NOW | RTLD_LOCAL);
    if (!fontconfig) return loadProblem();
#define PLATFORM_CAIRO_FIND(from, name)                                                             \
    calls.name = reinterpret_cast<decltype(calls.name)>(::dlsym(from, #name));                      \
    if (!calls.name) return std::string(#name) + " is not in " + (from == cairo ? cairoName : fontconfigName);
#define PLATFORM_CAIRO_FIND_CAIRO(name) PLATFORM_CAIRO_FIND(cairo, name)
#define PLATFORM_CAIRO_FIND_FONTCONFIG(name) PLATFORM_CAIRO_FIND(fontconfig, name)
    PLATFORM_CAIRO_CALLS(PLATFORM_CAIRO_FIND_CAIRO)
    PLATFORM_FONTCONFIG_CALLS(PLATFORM_CAIRO_FIND_FONTCONFIG)
#undef PLATFORM_CAIRO_FIND_FONTCONFIG
#undef PLATFORM_CAIRO_FIND_CAIRO
#undef PLATFORM_CAIRO_FIND
    return {};
}

}  // namespace

const CairoLibrary* cairoLibrary(std::string& problem) {
    // The libraries stay loaded to the end of the process.
    static CairoLibrary calls;
    static const std::string why = load(calls);
    problem = why;
    return why.empty() ? &calls : nullptr;
}

}  // namespace platform
