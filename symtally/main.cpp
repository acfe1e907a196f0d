// SYMTALLY on the host: the drives, the printer and the PC come from the host
// options, then the program starts up and runs its main sequence.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/drives.h"
#include "devices/host_notes.h"
#include "devices/printer.h"
#include "failure/failure_line.h"
#include "host/host.h"
#include "pdf/pdf_printer.h"
#include "symtally/shell/batch_run.h"
#include "symtally/shell/main_sequence.h"
#include "symtally/shell/start_up.h"

namespace {

// Sets up SYMTALLY on the host and picks one of three ways to run it before the command line is
// parsed: --batch lists the programs given as arguments, --pages turns a print file into a PDF
// without starting the program, and otherwise the dialog runs with no arguments. The host callback
// maps drives A: and B:, chooses the print file, and makes a PDF printer when that file's name
// ends in .pdf. It then either runs the batch or runs StartUp and MainSequence. That PDF printer
// is held outside the callback, so the pc.atEnd hook can finish it once the program has ended.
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
    "its end, so that two runs never mix their listings. A print file whose name\n"
    "ends in .pdf (in any case) gets the run's pages as a PDF instead, one PDF\n"
    "page for each printed page, in DejaVu Sans Mono: it replaces the file when\n"
    "the run ends, and a run that printed nothing leaves it alone.\n"
    "The companion program PLEDGE is started from A:, else from B:, when the\n"
    "title prompt is answered with a blank.\n";

// maxArguments 0 and a screen fit the dialog; main widens both for --batch and --pages before the
// host parses anything.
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
    spec.programOptions.push_back({"pages", "IN",
                                   "write the pages of the print file IN (the listings\n"
                                   "of earlier runs; - for standard input) as the PDF\n"
                                   "named by the one argument, OUT.pdf, then end"});
    return spec;
}

// Both PDF printers, for --pages and for a .pdf print file, get this creator string.
const std::string creator = std::string("symtally ") + PROGRAM_VERSION;


std::string fullPath(const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists; when it fails, the path is shown
    // as given, so the note still names the file.
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    return error ? path : file.string();
}

// On every way out of a run that printed to a print file: where the
// listings went.
struct PrintedNote {
    const platform::Printer& printer;
    bool pdf;
    ~PrintedNote() {
        // No note for a PDF, which finishPdf reports, nor when nothing was printed, nor when the
        // pages went to standard output ("-").
        if (!pdf && printer.printed() && printer.path() != "-")
            platform::noteWorkDone("Listings appended to " + fullPath(printer.path()));
    }
};

// Once the run has ended: the PDF put in place, and where it went.
bool finishPdf(platform::PdfPrinter& pdf) {
    if (!pdf.finish()) return false;
    // Pages are counted only after finish succeeds; a run with no pages gets no note.
    const long pages = pdf.pages();
    if (pages > 0)
        platform::noteWorkDone("Listings written to " + fullPath(pdf.path()) + " as " + std::to_string(pages) +
                               (pages == 1 ? " PDF page" : " PDF pages"));
    return true;
}

// A batch run has no screen and takes its programs as arguments; so does
// --pages, its one argument the PDF.
bool asked(int argc, char** argv, std::string_view option) {
    // The raw arguments are scanned before any parsing, and the scan stops at "--" because what
    // follows is an operand. Both "--batch" and "--batch=x" match, but "--batchx" does not, since
    // the next character must be '='.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == option || (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                              arg[option.size()] == '='))
            return true;
    }
    return false;
}

// symtally --pages IN OUT.pdf: the pages of a print file as a PDF.
int writePages(const platform::HostOptions& options) {
    // 2 means the call itself cannot be used, 1 means reading the print file or writing the PDF
    // failed.
    constexpr int failed = 1, unusable = 2;
    // writePages runs only when --pages was given, so the option has a value here.
    const std::string in = *options.value("pages");
    if (options.arguments.size() != 1) {
        platform::say("--pages takes the print file IN and one argument, OUT.pdf (see 'symtally --help')");
        return unusable;
    }
    const std::string out = options.arguments.front();
    const std::string inShown = platform::shownValue(in), outShown = platform::shownValue(out);
    // The --pages option itself is one program option, so more than one means --batch or --check
    // came with it.
    if (options.programOptions.size() > 1 || !options.drives.empty() || options.printer ||
        !options.printerFaults.empty() || options.keys || options.screenFile || options.eventsFile || options.clock) {
        platform::say("--pages runs alone: no other option goes with it");
        return unusable;
    }
    if (!platform::isPdfName(out)) {
        platform::say("--pages writes a PDF: the name " + outShown + " does not end in .pdf");
        return unusable;
    }
    std::FILE* file = in == "-" ? stdin : std::fopen(in.c_str(), "rb");
    if (!file) {
        platform::sayFailure(inShown, errno);
        return unusable;
    }
    // When IN and OUT share device and inode, writing OUT would destroy IN. When OUT does not
    // exist yet, stat fails and the test is skipped.
    struct stat inStat {}, outStat {};
    if (::fstat(::fileno(file), &inStat) == 0 && ::stat(out.c_str(), &outStat) == 0 && inStat.st_dev == outStat.st_dev &&
        inStat.st_ino == outStat.st_ino) {
        platform::say(inShown + " and " + outShown + " are one file");
        if (file != stdin) std::fclose(file);
        return unusable;
    }
    // The font is checked before the PDF printer is made, so a missing font is reported without
    // reading any input.
    if (const std::string problem = platform::PdfPrinter::fontProblem(); !problem.empty()) {
        platform::say(problem);
        if (file != stdin) std::fclose(file);
        return unusable;
    }

    platform::PdfPrinter pdf(out, creator);
    // The input is fed in 64 KiB chunks, and the loop stops once take refuses one.
    std::vector<char> buffer(1 << 16);
    bool first = true, taken = true;
    std::size_t n = 0;
    while (taken && (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        // Only the first chunk is tested for the "%PDF-" signature, and only when it holds at
        // least 5 bytes.
        if (first && n >= 5 && std::memcmp(buffer.data(), "%PDF-", 5) == 0) {
            platform::say(inShown + " is a PDF already, not a print file");
            if (file != stdin) std::fclose(file);
            return unusable;
        }
        first = false;
        taken = pdf.take(std::string_view(buffer.data(), n));
    }
    const bool readFailed = std::ferror(file);
    // errno is taken before fclose, which may change it.
    const int readError = errno;
    if (file != stdin) std::fclose(file);
    if (readFailed) {
        platform::sayFailure(inShown, readError);
        return failed;
    }
    // finish is called only when every chunk was taken; the host failures gathered on the way are
    // printed either way.
    const bool written = taken && pdf.finish();
    for (const std::string& line : platform::takeHostFailures()) platform::say(line);
    if (!written) return failed;
    // Zero pages gives status 1 even though nothing failed.
    if (pdf.pages() == 0) {
        platform::say(inShown + ": nothing shows on any page; " + outShown + " is left as it was");
        return failed;
    }
    return 0;
}

[[noreturn]] void runBatch(symtally::Symtally& s, const platform::HostOptions& options) {
    symtally::StartUp(s);
    // The batch receives the start-up date, the clock's time and --check itself; it does not read
    // s.st.checkJumps.
    symtally::BatchSetup setup{s.drives, s.printer, s.pc.clock.time(), s.st.todayDate, options.given("check")};
    std::string errors;
    const int status = symtally::BatchRun(setup, options.arguments, errors);
    std::fputs(errors.c_str(), stderr);
    // The exit status comes from BatchRun, 1 when a program was missing or the run stopped;
    // pc.exit does not return.
    s.pc.exit(status);
}

// The programs that a batch run takes as arguments.
void takeBatchArguments(platform::HostSpec& spec) {
    spec.screen = false;
    // This allows up to 65536 program arguments.
    spec.maxArguments = 1 << 16;
    spec.arguments = "FILE[:BEGIN-END] ...";
}

// A program named on the command line without --batch: the dialog takes no
// arguments, and the user is told how to list it from the command line.
bool programsWithoutBatch(const platform::HostSpec& spec, int argc, char** argv) {
    // A copy of the spec with batch arguments lets the parse accept file names. If the parse fails
    // or finds no argument, false is returned and the normal parse reports whatever is wrong.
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
    // The mode must be known before runHost parses, since it sets whether there is a screen and
    // how many arguments are accepted.
    if (asked(argc, argv, "--batch")) {
        takeBatchArguments(spec);
    } else if (asked(argc, argv, "--pages")) {
        spec.screen = false;
        spec.maxArguments = 1;
        spec.arguments = "OUT.pdf";
    } else if (programsWithoutBatch(spec, argc, argv)) {
        return 2;
    }
    // A status returned here ends the program without starting it (the --pages result, or 2 for a
    // missing font); nullopt goes on to the run.
    spec.beforeStart = [](const platform::HostOptions& options) -> std::optional<int> {
        if (options.given("pages")) return writePages(options);
        if (options.printer && platform::isPdfName(*options.printer)) {
            if (const std::string problem = platform::PdfPrinter::fontProblem(); !problem.empty()) {
                platform::say(problem);
                return 2;
            }
        }
        return std::nullopt;
    };
    // The PDF printer outlives the program: its pages are put in place once
    // the program has ended, in whatever way.
    std::unique_ptr<platform::PdfPrinter> pdf;
    return platform::runHost(argc, argv, spec, [&pdf](platform::Pc& pc, const platform::HostOptions& options) {
        platform::Drives drives;
        drives.map('A', platform::currentFolder());
        // Normalizing removes the "..": for a program in /usr/bin this gives /usr/share/symtally.
        const std::string delivered =
            (std::filesystem::path(platform::executableDir()) / ".." / "share" / "symtally").lexically_normal().string();
        const std::string own = platform::userDataFolder("symtally");
        // Without a folder of the user's, B: is the delivered folder, read
        // and never written: a save fails and says why.
        if (own.empty())
            drives.mapReadOnly('B', delivered, platform::noUserDataFolderReason());
        else
            drives.mapOverDelivered('B', own, delivered);
        // The --drive mappings come after the defaults for A: and B:.
        for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);

        const std::string printFile = options.printer.value_or(defaultPrintFile);
        if (platform::isPdfName(printFile)) {
            pdf = std::make_unique<platform::PdfPrinter>(printFile, creator);
            // atEnd captures pdf by reference; that is sound because pdf belongs to main, which
            // outlives the callback and the end of the program.
            pc.atEnd = [&pdf]() { return finishPdf(*pdf); };
        }
        // The printer gets a null PDF printer when the print file is a plain file.
        platform::Printer printer(printFile, options.printerFaults, pdf.get());
        // The note is declared after the printer, so it is destroyed first and can still ask the
        // printer what it printed.
        PrintedNote note{printer, pdf != nullptr};

        symtally::Symtally s{pc, printer, drives, {}};
        // Only the dialog run reads this flag; the batch takes --check through its own setup.
        s.st.checkJumps = options.given("check");
        // runBatch never returns, so StartUp and MainSequence below run only for the dialog.
        if (options.given("batch")) runBatch(s, options);
        symtally::StartUp(s);
        symtally::MainSequence(s);
    });
}
