// The key script and the host options, fed arbitrary text: the parser must
// give keys or one error line, never crash, and the host options must be
// taken or refused with a message for every program's option set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "headless/key_script.h"

namespace {

platform::HostSpec specWith(unsigned options, int maxArguments, bool screen) {
    platform::HostSpec spec;
    spec.name = "fuzz";
    spec.version = "0";
    spec.options = options;
    spec.maxArguments = maxArguments;
    spec.screen = screen;
    return spec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const platform::KeyScript script = platform::parseKeyScript(text);
    // A script is either keys or an error, and an error is one line.
    if (!script.error.empty() && !script.keys.empty()) std::abort();
    if (script.error.find('\n') != std::string::npos) std::abort();
    if (!script.keys.empty() && script.keys.size() > text.size()) std::abort();

    // The same bytes as a command line, one argument per line.
    std::vector<std::string> args;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    static const platform::HostSpec specs[] = {
        specWith(platform::optDrive | platform::optPrinter | platform::optPrinterTimeouts | platform::optKeys |
                     platform::optScreen | platform::optEvents | platform::optClock,
                 0, true),
        specWith(platform::optDrive | platform::optDefaultDrive | platform::optKeys | platform::optScreen |
                     platform::optEvents | platform::optClock,
                 1, true),
        specWith(platform::optDrive | platform::optDefaultDrive | platform::optClock, 1, false),
    };
    for (const platform::HostSpec& spec : specs) {
        const platform::ParseResult parsed = platform::parseHostOptions(spec, args);
        if (parsed.options) {
            const platform::HostOptions& o = *parsed.options;
            if (o.defaultDrive < 'A' || o.defaultDrive > 'D') std::abort();
            for (const auto& [letter, path] : o.drives)
                if (letter < 'A' || letter > 'D') std::abort();
            if (static_cast<int>(o.arguments.size()) > spec.maxArguments) std::abort();
        } else if (!parsed.exitNow && parsed.error.empty()) {
            std::abort();  // refused without a message
        }
    }
    return 0;
}
