// DIRMEND on this host: the diskette images named on the command line stand
// in the drives, then the menu runs; or, without the menu, a listing for
// scripts or the undo of the last change. At the end, the host's reason for
// every transfer that failed goes to standard error, one line each.
#include <cstdio>
#include <memory>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/disk_report.h"
#include "dirmend/host_jobs.h"
#include "dirmend/menu.h"
#include "dirmend/sector_transfer.h"
#include "devices/disk.h"
#include "devices/disk_undo.h"
#include "failure/failure_line.h"
#include "host/host.h"

namespace {

// Passed to the host as spec.usage. The exit statuses it lists match exitFound and exitUnusable
// below and the statuses the jobs in host_jobs return.
const char* const usage =
    "Lists and repairs the directory and allocation table of a 160K single-sided\n"
    "diskette. Each drive holds a diskette image file of exactly 163,840 bytes;\n"
    "`dirmend IMAGE` is short for `dirmend --drive A=IMAGE`. The program works on\n"
    "the default drive (A: unless --default-drive says otherwise); with no image\n"
    "there, every read fails as on a drive without a diskette.\n"
    "\n"
    "Selections 4 to 6 write to the image. Before writing, the image is locked\n"
    "against other programs and read again: a diskette without the 160K\n"
    "single-sided layout, or one that changed since it was listed, is not written.\n"
    "\n"
    "Undo: before each write the sectors it changes are kept in IMAGE.undo beside\n"
    "the image, with the time and the selection; the last 16 changes are kept.\n"
    "`dirmend --undo IMAGE` puts back the last change, only while sectors 1 to 6\n"
    "still hold what it wrote; repeated, it goes back change by change. A write\n"
    "that was cut short (a full disk, a file-size limit, a kill) is put back too.\n"
    "\n"
    "--list prints the 64 directory slots, one line each, fields separated by a\n"
    "tab: number, name, extension, state (active, erased, never-used, empty),\n"
    "attributes (RHSVDA, - for a bit not set), first cluster, size, sectors in\n"
    "its chain, and for an erased entry whether recover would take it (yes, or\n"
    "the refusal) and what of the whole file can come back (GOOD, PARTIAL, LOST);\n"
    "then an empty line and 'check:' lines naming chains that loop,\n"
    "leave clusters 2 to 314, meet a free cluster or share clusters, table copies\n"
    "that differ, sizes that disagree with their chains, a layout other than\n"
    "160K. --list and --sectors never write.\n"
    "\n"
    "--undelete N --to PATH writes erased file N, taken to lie contiguously from\n"
    "its first cluster, to the new host file PATH, exactly its size: zeros where\n"
    "its clusters are in use now (PARTIAL), nothing when its first one is (LOST).\n"
    "\n"
    "--map draws the diskette as text in 80 columns and 25 lines, a cell for each\n"
    "sector, with the files' key, a legend and the counts; --picture PATH draws\n"
    "it as a new PNG picture, a row for each track.\n"
    "\n"
    "Exit status of --list, --sectors, --map and --picture: 0 nothing found, 1\n"
    "something found (or an empty slot), 2 the image cannot be read (or PATH\n"
    "written); of --undo: 0 undone, 1 not undone (the reason is on standard\n"
    "error), 2 the image cannot be opened; of --undelete: 0 GOOD, 1 PARTIAL or\n"
    "LOST, 2 the image or PATH unusable.\n"
    "\n"
    "scripts/make-example-disk.sh builds an example image to try every selection.\n";

constexpr int exitFound = 1;
constexpr int exitUnusable = 2;

platform::HostSpec dirmendSpec() {
    platform::HostSpec spec;
    spec.name = "dirmend";
    spec.version = PROGRAM_VERSION;
    spec.usage = usage;
    spec.options = platform::optDrive | platform::optDefaultDrive | platform::optKeys | platform::optScreen |
                   platform::optEvents | platform::optClock;
    // The one positional argument is IMAGE, which beforeStart puts in drive A:.
    spec.maxArguments = 1;
    spec.arguments = "[IMAGE]";
    spec.driveIs = "the diskette image file\n                          PATH (163,840 bytes)";
    spec.driveKind = platform::DriveKind::imageFile;
    spec.screen = true;
    // Each row gives the option name, the placeholder for its value (empty for a flag) and its
    // help text, which breaks its lines at each \n.
    spec.programOptions = {
        {"list", "", "print the directory slots and a check of the\ndiskette, then end (no menu, nothing written)"},
        {"sectors", "N", "print the sector list of file N (1 to 64), then end"},
        {"undo", "", "put back the last change kept in IMAGE.undo, then end"},
        {"undelete", "N", "bring back erased file N (1 to 64) whole: with\n--to, into a host file"},
        {"map", "", "draw the diskette as text, a cell for each sector,\nthen end (nothing written)"},
        {"picture", "PATH", "draw the diskette as the new PNG picture PATH,\nthen end (the image is not written)"},
        {"to", "PATH", "with --undelete: the new host file (- is standard\noutput); the image is not written"},
    };
    return spec;
}

using platform::say;

// Flushes the stream and checks its error flag, so a write the system refused is reported here and
// the caller gets false instead of a quiet success.
bool printed(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    say("standard output: cannot write");
    return false;
}

// "1" to "64": the entry index 0 to 63.
std::optional<int> fileNumber(const std::string& text) {
    // Only one or two digits are taken: "05" gives index 4, while "0", "00", "65", " 5" and "100"
    // are refused. This is stricter than the menu prompt's judgeFileNumber, which also takes a
    // leading blank.
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = 10 * n + (c - '0');
    }
    if (n < 1 || n > dirmend::entryCount) return std::nullopt;
    return n - 1;
}

int printReport(const platform::Diskettes& drives, const platform::HostOptions& options) {
    const auto image = std::make_unique<dirmend::DisketteImage>();
    if (!dirmend::readDiskette(drives, drives.defaultDrive(), *image)) return exitUnusable;
    dirmend::DiskReport report;
    if (options.given("sectors")) {
        // beforeStart refuses a --sectors value that is not a file number before it calls this
        // function, so fileNumber gives a value here.
        const int index = *fileNumber(*options.value("sectors"));
        const dirmend::WorkBuffer work = dirmend::workBufferOf(*image);
        // A never-used slot has no chain to list: it gets a note on standard error and status 1,
        // the empty-slot case of the usage text.
        if (dirmend::isNeverUsed(dirmend::entry(work, index))) {
            say("file " + std::to_string(index + 1) + ": empty directory entry");
            return exitFound;
        }
        report = dirmend::sectorReport(work, index);
    } else {
        report = dirmend::directoryReport(*image);
    }
    // Output that cannot be written ends with status 1, whether or not the report found anything.
    if (!printed(report.text)) return exitFound;
    return report.found ? exitFound : 0;
}

int undo(platform::Diskettes& drives) {
    const platform::UndoOutcome outcome = drives.undoLastChange(drives.defaultDrive());
    // Cleared so that main's closing loop does not print the same failures again beside
    // outcome.reason.
    drives.takeFailures();  // the outcome's reason tells them
    const std::string image = drives.image(drives.defaultDrive());
    const std::string change = "the change of " + outcome.when + " (" + outcome.what + ")";
    switch (outcome.kind) {
    case platform::UndoOutcome::undone:
        // With 1 change left, the line reads "1 earlier change can still be undone"; any other
        // count takes the plural.
        printed(platform::programLine(image + ": put back " + change + "; " + std::to_string(outcome.left) +
                                      (outcome.left == 1 ? " earlier change" : " earlier changes") +
                                      " can still be undone") +
                "\n");
        // A reason can come with a successful undo; it goes to standard error as a note, while the
        // status stays 0.
        if (!outcome.reason.empty()) say(outcome.reason);
        return 0;
    case platform::UndoOutcome::nothingKept:
        say(outcome.reason + ": nothing to undo");
        return exitFound;
    case platform::UndoOutcome::changedSince:
        // The watched range is shown inclusive: a first sector of 1 and a count of 6 read as
        // "sectors 1 to 6".
        say(image + ": not undone: sectors " + std::to_string(outcome.watchFirst) + " to " +
            std::to_string(outcome.watchFirst + outcome.watchCount - 1) + " no longer hold what " + change +
            " wrote; another program has changed the diskette since");
        return exitFound;
    case platform::UndoOutcome::failed:
        // Breaking out here sends this case, and any kind not handled above, to the common "not
        // undone" line.
        break;
    }
    say("not undone: " + outcome.reason);
    return exitFound;
}

// What is wrong with --undelete and --to as given, if anything.
std::optional<std::string> badUndeleteOptions(const platform::HostOptions& options) {
    // A --to without --undelete is reported first, then a bad number, then a missing --to; when
    // neither option is given, nothing is wrong.
    if (options.given("to") && !options.given("undelete")) return "--to goes with --undelete N";
    if (!options.given("undelete")) return std::nullopt;
    if (!fileNumber(*options.value("undelete")))
        return "'--undelete " + platform::shownValue(*options.value("undelete")) + "' is not a file number from 1 to 64";
    if (!options.given("to")) return "--undelete N needs --to PATH, the host file to bring the file back into";
    return std::nullopt;
}

int told(const dirmend::JobOutcome& outcome) {
    for (const std::string& note : outcome.notes) say(note);
    // Notes go out before the output, and a failed write to standard output makes the status 2,
    // whatever the job returned.
    if (!outcome.out.empty() && !printed(outcome.out)) return exitUnusable;
    return outcome.status;
}

// The checks and the jobs without the menu, once the options are read.
std::optional<int> beforeStart(platform::Diskettes& drives, const platform::HostOptions& options) {
    // IMAGE is drive A:; naming drive A: twice leaves it unclear which image
    // the user wants written.
    if (!options.arguments.empty() && options.drives.count('A') != 0) {
        say("drive A is given both by --drive A= and as IMAGE");
        return exitUnusable;
    }
    // Drives from --drive go in first, then IMAGE as A:; the check above ensures A: is never given
    // both ways.
    for (const auto& [letter, image] : options.drives) drives.insert(letter, image);
    if (!options.arguments.empty()) drives.insert('A', options.arguments.front());
    drives.setDefaultDrive(options.defaultDrive);

    // Each given() is a bool that counts as 0 or 1, so the sum is how many jobs were asked for.
    const int jobs = options.given("list") + options.given("sectors") + options.given("undo") +
                     options.given("undelete") + options.given("map") + options.given("picture");
    if (jobs > 1) {
        say("only one of --list, --sectors, --undo, --undelete, --map and --picture at a time (see 'dirmend --help')");
        return exitUnusable;
    }
    // A job ends the program from here, so options meant for the menu's screen are refused rather
    // than silently ignored.
    if (jobs == 1 && (options.keys || options.screenFile || options.eventsFile || options.clock)) {
        say("--list, --sectors, --undo, --undelete, --map and --picture run without the screen: --keys, --screen, --events and --clock "
            "do not go with them");
        return exitUnusable;
    }
    // Option values are checked before any image is opened, so a mistyped number is reported even
    // when the image is missing.
    if (options.given("sectors") && !fileNumber(*options.value("sectors"))) {
        say("'--sectors " + platform::shownValue(*options.value("sectors")) + "' is not a file number from 1 to 64");
        return exitUnusable;
    }
    if (const auto bad = badUndeleteOptions(options)) {
        say(*bad);
        return exitUnusable;
    }
    // Only a job needs an image at this point; without one, the menu still starts, and its reads
    // fail as they would on an empty drive.
    if (jobs == 1 && drives.image(drives.defaultDrive()).empty()) {
        say("no diskette image in the default drive: give IMAGE (see 'dirmend --help')");
        return exitUnusable;
    }
    // Every drive is tried, not only the default one, so an image that cannot be opened stops the
    // program before any job or the menu runs.
    for (int drive = 0; drive < platform::Diskettes::driveCount; ++drive) {
        if (const std::string why = drives.cannotOpen(drive); !why.empty()) {
            say(why);
            return exitUnusable;
        }
    }
    // With at most one job given, at most one of these branches applies; a single job that reaches
    // the last branch is --list or --sectors, which printReport tells apart.
    if (options.given("undo")) return undo(drives);
    if (options.given("map")) return told(dirmend::mapAsText(drives));
    if (options.given("picture")) return told(dirmend::mapAsPicture(drives, *options.value("picture")));
    if (options.given("undelete"))
        return told(dirmend::undeleteToFile(drives, *fileNumber(*options.value("undelete")), *options.value("to")));
    if (jobs == 1) return printReport(drives, options);
    // No job was asked for, so nothing is returned and no status is set here.
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Diskettes drives;
    platform::HostSpec spec = dirmendSpec();
    // The lambda holds drives by reference, so the drives that beforeStart fills are the same ones
    // the menu program works on.
    spec.beforeStart = [&drives](const platform::HostOptions& options) { return beforeStart(drives, options); };
    const int status = platform::runHost(argc, argv, spec, [&drives](platform::Pc& pc, const platform::HostOptions&) {
        dirmend::Dirmend program{pc, drives};
        dirmend::menuLoop(program);
    });
    // Failures gathered while the jobs or the menu ran are printed after runHost returns, one line
    // each.
    for (const std::string& reason : drives.failures()) say(reason);
    return status;
}
