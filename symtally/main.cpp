// SYMTALLY on the host: the drives, the printer and the PC come from the host
// options, then the program starts up and runs its main sequence.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "devices/drives.h"
#include "failure/failure_line.h"
#include "host/host.h"
#include "devices/host_notes.h"
#include "devices/printer.h"
#include "symtally/shell/batch_run.h"
#include "symtally/shell/main_sequence.h"
#include "symtally/shell/start_up.h"

namespace {

constexpr const char* defaultPrintFile = "symtally.prn";

const char* const usageText =
    "Prints cross-reference listings of line-numbered BASIC programs saved as text.\n"
    "\n"
    "Drives: A: is the current folder. B: is your own data folder,\n"
    "$XDG_DATA_HOME/symtally (else ~/.local/share/symtally), over the delivered\n"
    "data folder (TALLYWDS.DAT and TALLYOPT in ../share/symtally beside the\n"
    "program): a file is read from your folder when it is there, else from the\n"
    "delivered one, and saved options go to your folder, which is made when\n"
    "first needed. The delivered folder is never written. C: and D: hold no\n"
    "files unless mapped with --drive.\n"
    "Printer: printed pages are appended to the print file symtally.prn in the\n"
    "current folder unless --printer names another (- for standard output,\n"
    "with --keys). A run holds the print file from its first printed byte to\n"
    "its end, so that two runs never mix their listings.\n"
    "The companion program PLEDGE is started from A:, else from B:, when the\n"
    "title prompt is answered with a blank.\n";

platform::HostSpec symtallySpec() {
    platform::HostSpec spec;
    spec.name = "symtally";
    spec.version = PROGRAM_VERSION;
    spec.usage = usageText;
    spec.options = platform::optDrive | platform::optPrinter | platform::optPrinterTimeouts | platform::optKeys |
                   platform::optScreen | platform::optEvents | platform::optClock;
    spec.maxArguments = 0;
    spec.screen = true;
    spec.defaultPrinter = defaultPrintFile;
    spec.programOptions.push_back({"batch", "",
                                   "list the FILE[:BEGIN-END] arguments with no dialog and\n"
                                   "no screen; exit status 1 when a program was missing\n"
                                   "or the run stopped"});
    spec.programOptions.push_back({"check", "",
                                   "after each program's statistics, list every line\n"
                                   "number that a jump names (GOTO, GOSUB, THEN, ELSE,\n"
                                   "RESUME, RESTORE, RUN, RETURN) but no line has; with\n"
                                   "the dialog or --batch (broken jumps leave the exit\n"
                                   "status as it is)"});
    return spec;
}

// On every way out of a run that printed: where the listings went.
struct PrintedNote {
    const platform::Printer& printer;
    ~PrintedNote() {
        if (!printer.printed() || printer.path() == "-") return;
        std::error_code error;
        const std::filesystem::path file = std::filesystem::weakly_canonical(printer.path(), error);
        platform::noteWorkDone("Listings appended to " + (error ? printer.path() : file.string()));
    }
};

// A batch run has no screen and takes its programs as arguments.
bool batchAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--batch") == 0) return true;
    }
    return false;
}

[[noreturn]] void runBatch(symtally::Symtally& s, const platform::HostOptions& options) {
    symtally::StartUp(s);
    symtally::BatchSetup setup{s.drives, s.printer, s.pc.clock.time(), s.st.todayDate, options.given("check")};
    std::string errors;
    const int status = symtally::BatchRun(setup, options.arguments, errors);
    std::fputs(errors.c_str(), stderr);
    s.pc.exit(status);
}

// The programs that a batch run takes as arguments.
void takeBatchArguments(platform::HostSpec& spec) {
    spec.screen = false;
    spec.maxArguments = 1 << 16;
    spec.arguments = "FILE[:BEGIN-END] ...";
}

// A program named on the command line without --batch: the dialog takes no
// arguments, and the user is told how to list it from the command line.
bool programsWithoutBatch(const platform::HostSpec& spec, int argc, char** argv) {
    platform::HostSpec batch = spec;
    takeBatchArguments(batch);
    const platform::ParseResult parsed = platform::parseHostOptions(batch, std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options || parsed.options->arguments.empty()) return false;
    platform::setProgramName(spec.name);
    const std::string& first = parsed.options->arguments.front();
    platform::sayFailure(platform::shownValue(first),
                         "a program is listed from the command line with --batch: symtally --batch " +
                             platform::shownValue(first));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::HostSpec spec = symtallySpec();
    if (batchAsked(argc, argv))
        takeBatchArguments(spec);
    else if (programsWithoutBatch(spec, argc, argv))
        return 2;
    return platform::runHost(argc, argv, spec, [](platform::Pc& pc, const platform::HostOptions& options) {
        platform::Drives drives;
        drives.map('A', platform::currentFolder());
        const std::string delivered =
            (std::filesystem::path(platform::executableDir()) / ".." / "share" / "symtally").lexically_normal().string();
        const std::string own = platform::userDataFolder("symtally");
        if (own.empty())
            drives.map('B', delivered);
        else
            drives.mapOverDelivered('B', own, delivered);
        for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);

        platform::Printer printer(options.printer.value_or(defaultPrintFile), options.printerFaults);
        PrintedNote note{printer};

        symtally::Symtally s{pc, printer, drives, {}};
        s.st.checkJumps = options.given("check");
        if (options.given("batch")) runBatch(s, options);
        symtally::StartUp(s);
        symtally::MainSequence(s);
    });
}
