// TAGN: translates a BASIC program marked with "!" labels into a
// line-numbered BASIC program.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "devices/drives.h"
#include "failure/failure_line.h"
#include "devices/fcb.h"
#include "host/host.h"
#include "tagn/driver.h"
#include "tagn/numbering_modes.h"
#include "tagn/run_state.h"

namespace {

const char* const usage =
    "Translates FILE, a BASIC program whose lines are marked by \"!\" labels\n"
    "(default extension .TGS), into FILE.BAS, numbered 10, 20, 30 ... (or as\n"
    "--start and --step say), with every label reference replaced by its line\n"
    "number. Without FILE, the name is asked for, and the questions are answered\n"
    "by one key (y or n); when standard input ends, the answer is n. Drive A: is\n"
    "the current folder unless --drive maps it elsewhere; a FILE that holds a \"/\"\n"
    "is a path on the host, and its folder is the default drive for the run.\n"
    "\n"
    "Each problem of the source also goes to standard error as FILE:LINE: message\n"
    "(LINE of the source file, from 1): a label not defined, defined twice, cut to\n"
    "16 characters or not entered, a line too long for BASIC (over 255\n"
    "characters). TAGN ends with 0 when the output was written whole and every\n"
    "label reference was resolved, with 1 otherwise (no output, a stop, a full\n"
    "diskette, or a problem above other than a label defined twice).\n"
    "\n"
    "With --renumber, FILE is a numbered program (default extension .BAS, text,\n"
    "binary or protected form) that is renumbered in place as BASIC's RENUM\n"
    "does: every line number that refers to a renumbered line follows it, and\n"
    "nothing else of a line changes. With --labels, FILE.TGS is written in label\n"
    "form: TAGN translates it back into what --renumber gives. A reference to a\n"
    "line that does not exist, GOTO to a computed target, or (--labels) a \"!\"\n"
    "that TAGN would take for a label is told as FILE:LINE: message, and the exit\n"
    "status is 1; a program BASIC would not load or RENUM would refuse is not\n"
    "written at all.\n";

// A line number option's value: 1 to 65,529.
std::optional<std::uint32_t> lineNumberValue(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::uint32_t value = static_cast<std::uint32_t>(std::stoul(text));
    if (value < 1 || value > tagn::Numbering::lastLineNumber) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    platform::HostSpec spec;
    spec.name = "tagn";
    spec.version = PROGRAM_VERSION;
    spec.usage = usage;
    spec.options = platform::optDrive | platform::optDefaultDrive | platform::optClock;
    // DOS hands a program its whole command tail; TAGN takes the first
    // parameter as the file name and, like the PC, lets further ones pass.
    spec.maxArguments = 64;
    spec.arguments = "[FILE]";
    spec.screen = false;
    spec.programOptions = {
        {"start", "N", "the number of the first line, 1 to 65529 (default 10)"},
        {"step", "M", "how much each line's number exceeds the one before,\n"
                      "1 to 65529 (default 10); the last number may not\n"
                      "pass 65529"},
        {"yes", "", "answer yes when an existing output file would be\n"
                    "replaced (no other question)"},
    };
    for (const platform::ProgramOption& own : tagn::NumberingOptions()) spec.programOptions.push_back(own);

    return platform::runConsoleHost(argc, argv, spec, [](platform::Pc& pc, const platform::HostOptions& options) {
        tagn::Choices choices;
        for (auto [name, field] :
             {std::pair{"start", &choices.numbering.start}, std::pair{"step", &choices.numbering.step}}) {
            if (std::optional<std::string> text = options.value(name)) {
                std::optional<std::uint32_t> value = lineNumberValue(*text);
                if (!value) {
                    platform::say("'--" + std::string(name) + " " + platform::shownValue(*text) +
                                  "' is not a number from 1 to 65529 (see 'tagn --help')");
                    pc.exit(platform::exitBadOptions);
                }
                *field = *value;
            }
        }

        platform::Drives drives;
        drives.map('A', platform::currentFolder());
        for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);

        std::optional<std::string> argument;
        if (!options.arguments.empty()) argument = options.arguments.front();
        // A name with a "/" is a host path: its folder is the default drive.
        if (argument && argument->find('/') != std::string::npos) {
            const std::size_t slash = argument->rfind('/');
            drives.map(options.defaultDrive, slash == 0 ? "/" : argument->substr(0, slash));
            argument = argument->substr(slash + 1);
            choices.hostPath = true;
        }
        platform::FcbServices files(drives, options.defaultDrive);

        std::unique_ptr<platform::Console> console = platform::standardConsole();
        if (std::optional<int> status = tagn::RunNumberingMode(*console, files, options, argument, choices))
            pc.exit(*status);
        if (options.given("yes")) choices.overwrite = tagn::Overwrite::yes;
        const tagn::Outcome outcome = tagn::RunTagn(*console, files, argument, choices);
        pc.exit(outcome == tagn::Outcome::done ? 0 : 1);
    });
}
