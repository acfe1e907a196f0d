// The host options. Each option is a row of one table: its name, the bit a
// program sets in HostSpec.options to take it, and how its value is read.
// Options come first, each beginning with "--", its value either after "="
// or as the next argument; "--" ends them, and so does the first plain
// argument.
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <string_view>

#include "pc/clock.h"
#include "devices/drive_letter.h"
#include "failure/failure_line.h"
#include "host/host.h"

namespace platform {
namespace {

// Reads one option's value into `out`; returns an error text, empty if fine.
using ValueReader = std::string (*)(const std::string& value, HostOptions& out);

// A row of optionTable: findOption matches its name and bit against the spec, and parseHostOptions
// hands the option's value to read.
struct OptionDef {
    std::string_view name;
    unsigned bit;        // 0: every program takes it
    ValueReader read;    // nullptr: takes no value
};

// Accepts one letter with an optional colon, in either case: "c" and "C:" both give 'C', while
// "CD" and "1" give nothing. Letters past D pass here, and each caller checks them against
// lastDriveLetter.
std::optional<char> driveLetter(std::string_view text) {
    if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
    if (text.size() != 1) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return letter;
}

std::string givenTwice(std::string_view option) { return "--" + std::string(option) + " is given twice"; }

std::string outsideAtoD(char letter) {
    return std::string("drive ") + letter + ": is not one of A to D";
}

// Splits at the first '=': "b=img/disk.img" gives drive 'B' and path "img/disk.img". A missing
// '=', a bad letter or an empty path is a form error; the letter's range is checked next, then a
// repeat of the same drive.
std::string readDrive(const std::string& value, HostOptions& out) {
    std::size_t eq = value.find('=');
    std::optional<char> letter = driveLetter(std::string_view(value).substr(0, eq));
    if (eq == std::string::npos || !letter || eq + 1 == value.size())
        return "'--drive " + shownValue(value) + "' is not of the form X=PATH";
    if (*letter > lastDriveLetter) return outsideAtoD(*letter);
    if (out.drives.count(*letter)) return std::string("drive ") + *letter + ": is given twice";
    out.drives[*letter] = value.substr(eq + 1);
    return {};
}

// The range is checked before a repeat, so a second "--default-drive E" is reported as out of
// range.
std::string readDefaultDrive(const std::string& value, HostOptions& out) {
    std::optional<char> letter = driveLetter(value);
    if (!letter) return "'--default-drive " + shownValue(value) + "' is not a drive letter";
    if (*letter > lastDriveLetter) return outsideAtoD(*letter);
    if (out.defaultDriveGiven) return givenTwice("default-drive");
    out.defaultDrive = *letter;
    out.defaultDriveGiven = true;
    return {};
}

// A whole number of 1 to 9 digits, at least 1.
std::optional<int> attemptNumber(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return std::nullopt;
    return n;
}

// "ffA", "ffA-B", "lnA", "lnA-B".
std::optional<PrinterFault> printerFault(std::string_view item) {
    PrinterFault fault;
    if (item.substr(0, 2) == "ff")
        fault.kind = PrinterFault::formFeed;
    else if (item.substr(0, 2) == "ln")
        fault.kind = PrinterFault::lineEnd;
    else
        return std::nullopt;
    item.remove_prefix(2);
    std::size_t dash = item.find('-');
    std::optional<int> first = attemptNumber(item.substr(0, dash));
    std::optional<int> last = dash == std::string_view::npos ? first : attemptNumber(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    fault.first = *first;
    fault.last = *last;
    return fault;
}

// Every item is parsed into a local list first, so one bad item leaves out.printerFaults
// untouched, and a second --printer-timeouts adds to the first. An empty value or a trailing comma
// gives an empty item, which fails.
std::string readPrinterTimeouts(const std::string& value, HostOptions& out) {
    std::string_view rest = value;
    std::vector<PrinterFault> faults;
    while (true) {
        std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        std::optional<PrinterFault> fault = printerFault(item);
        if (!fault)
            return "'" + shownValue(item) +
                   "' in --printer-timeouts is not ffA, ffA-B, lnA or lnA-B (attempts from 1, A <= B)";
        faults.push_back(*fault);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    out.printerFaults.insert(out.printerFaults.end(), faults.begin(), faults.end());
    return {};
}

// An empty path fails before a repeat is looked for; "-" is kept as given.
std::string readPath(const std::string& value, std::optional<std::string>& into, std::string_view option) {
    if (value.empty()) return "--" + std::string(option) + " needs a path";
    if (into) return givenTwice(option);
    into = value;
    return {};
}

std::string readPrinter(const std::string& v, HostOptions& o) { return readPath(v, o.printer, "printer"); }
std::string readKeys(const std::string& v, HostOptions& o) { return readPath(v, o.keys, "keys"); }
std::string readScreen(const std::string& v, HostOptions& o) { return readPath(v, o.screenFile, "screen"); }
std::string readEvents(const std::string& v, HostOptions& o) { return readPath(v, o.eventsFile, "events"); }

// probe only serves to check the text; what is stored is the value as given.
std::string readClock(const std::string& value, HostOptions& out) {
    Clock probe;
    if (!Clock::parseStart(value, probe, true))
        return "'--clock " + shownValue(value) + "' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS'";
    if (out.clock) return givenTwice("clock");
    out.clock = value;
    return {};
}

constexpr std::string_view helpName = "help", versionName = "version";

// help and version have no reader: parseHostOptions answers them with a message instead of storing
// a value.
constexpr std::array<OptionDef, 10> optionTable{{
    {"drive", optDrive, readDrive},
    {"default-drive", optDefaultDrive, readDefaultDrive},
    {"printer", optPrinter, readPrinter},
    {"printer-timeouts", optPrinterTimeouts, readPrinterTimeouts},
    {"keys", optKeys, readKeys},
    {"screen", optScreen, readScreen},
    {"events", optEvents, readEvents},
    {"clock", optClock, readClock},
    {helpName, 0, nullptr},
    {versionName, 0, nullptr},
}};

// A host option the spec does not take is not found, so its name is tried among the program's own
// options, and failing that it is unknown.
const OptionDef* findOption(const HostSpec& spec, std::string_view name) {
    for (const OptionDef& def : optionTable)
        if (def.name == name && (def.bit == 0 || (spec.options & def.bit))) return &def;
    return nullptr;
}

const ProgramOption* findProgramOption(const HostSpec& spec, std::string_view name) {
    for (const ProgramOption& own : spec.programOptions)
        if (own.name == name) return &own;
    return nullptr;
}

// The error reads "NAME: WHAT (see 'NAME --help')", with harmless applied to the whole line.
ParseResult failed(const HostSpec& spec, const std::string& what) {
    ParseResult r;
    r.error = harmless(spec.name + ": " + what + " (see '" + spec.name + " --help')");
    return r;
}

// Where a path that is not there yet would be made: its folder with every
// symbolic link resolved, and a dangling link at its end followed to what
// it names.
std::string resolvedPath(std::string path) {
    namespace fs = std::filesystem;
    // Follows a chain of at most 40 links and stops at the first path that is missing or no link.
    // A relative target is taken from the link's own folder: a link "out/s" to "../x" becomes
    // "out/../x".
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return path;
    // weakly_canonical resolves links in the part that exists and keeps the rest as written. If it
    // fails the absolute path stands, and lexically_normal then removes "." and ".." steps.
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return (ec ? absolute : resolved).lexically_normal().string();
}

// One file as the host knows it: a regular file by device and inode, a
// path not there yet by where it would be made. Standard output ("-") and
// devices (a terminal, /dev/null) are no file that one output could
// overwrite with another: empty.
std::string fileIdentity(const std::string& path) {
    if (path == "-") return {};
    struct stat st {};
    // Two names for one existing regular file, through a symbolic or a hard link, give the same
    // identity; any other existing file gives an empty one.
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) : "";
    return "path " + resolvedPath(path);
}

// A file that the run will open, under the name a message gives it.
struct RunFile {
    std::string name;  // "--screen", "the print file", "drive A:"
    std::string path;
    bool image = false;  // a diskette image: two drives may hold one
};

// Lists every file the run reads or writes apart from folder drives: the print file, given or the
// program's default when it takes --printer, the three headless files, and for image drives each
// image with its ".undo" file.
std::vector<RunFile> filesOfTheRun(const HostSpec& spec, const HostOptions& options) {
    std::vector<RunFile> files;
    if (options.printer)
        files.push_back({"--printer", *options.printer});
    else if ((spec.options & optPrinter) && !spec.defaultPrinter.empty())
        files.push_back({"the print file", spec.defaultPrinter});
    for (const auto& [name, path] : {std::pair{"--screen", &options.screenFile}, std::pair{"--events", &options.eventsFile},
                                     std::pair{"--keys", &options.keys}})
        if (*path) files.push_back({name, **path});
    if (spec.driveKind == DriveKind::imageFile) {
        std::map<char, std::string> images = options.drives;
        // With no "--drive A=", the first plain argument is the image of drive A.
        if (!options.arguments.empty() && !images.count('A')) images['A'] = options.arguments.front();
        for (const auto& [letter, path] : images) {
            const std::string drive = std::string("drive ") + letter + ":";
            files.push_back({drive, path, true});
            files.push_back({"the undo backup of " + drive, path + ".undo", true});
        }
    }
    return files;
}

}  // namespace

std::string checkHostOptions(const HostSpec& spec, const HostOptions& options) {
    auto failure = [&](const std::string& what) { return failed(spec, what).error; };
    // Drives are checked first, in letter order, and the first bad one is reported; only then are
    // files compared with one another.
    for (const auto& [letter, path] : options.drives) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return failure(std::string("drive ") + letter + ": " + shownValue(path) + ": " + std::strerror(errno));
        const bool folders = spec.driveKind == DriveKind::folder;
        if (folders && !S_ISDIR(st.st_mode))
            return failure(std::string("drive ") + letter + ": " + shownValue(path) + " is not a folder");
        if (!folders && !S_ISREG(st.st_mode))
            return failure(std::string("drive ") + letter + ": " + shownValue(path) + " is not a diskette image file");
    }
    // Files the run writes may not be one another, nor one it reads.
    const std::vector<RunFile> files = filesOfTheRun(spec, options);
    std::vector<std::string> identities;
    for (const RunFile& file : files) identities.push_back(fileIdentity(file.path));
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            // A pair clashes when its identities are equal and not empty. The first such pair in
            // list order is reported, as in "--screen and --events name one file: out.txt".
            if (identities[i].empty() || identities[i] != identities[j]) continue;
            // Two image entries may share a file, so drives A and B may hold one image.
            if (files[i].image && files[j].image) continue;
            return failure(files[i].name + " and " + files[j].name + " name one file: " + shownValue(files[j].path));
        }
    }
    return {};
}

// Reads options until "--" or the first plain argument, then the plain arguments. The first error
// ends parsing with only error set; -h, -V, --help and --version end it with exitNow and a
// message.
ParseResult parseHostOptions(const HostSpec& spec, const std::vector<std::string>& args) {
    HostOptions options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // A single character such as "x" also counts as plain, while "-q" is not plain and is
        // refused as unknown below.
        if (arg.size() < 2 || arg[0] != '-') break;  // the first plain argument ("-" is one)
        if (arg == "-h" || arg == "-V") {
            ParseResult r;
            r.exitNow = true;
            r.message = arg == "-h" ? hostHelpText(spec) : spec.name + ' ' + spec.version + '\n';
            return r;
        }
        if (arg[1] != '-') return failed(spec, "unknown option '" + shownValue(arg) + "'");

        std::size_t eq = arg.find('=');
        // "--keys=a.txt" gives name "keys" and value "a.txt"; "--keys" alone gives name "keys" and
        // takes its value from the next argument.
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionDef* def = findOption(spec, name);
        // Host options are looked up first, so a program option of the same name is reached only
        // when the spec does not take the host option.
        if (!def) {
            const ProgramOption* own = findProgramOption(spec, name);
            if (!own) return failed(spec, "unknown option '--" + shownValue(name) + "'");
            // A program option given twice fails here; host options leave repeats to their
            // readers.
            if (options.programOptions.count(name)) return failed(spec, "--" + name + " is given twice");
            std::string value;
            if (own->value.empty()) {
                if (eq != std::string::npos) return failed(spec, "--" + name + " takes no value");
            } else if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return failed(spec, "--" + name + " needs a value");
            }
            options.programOptions[name] = value;
            continue;
        }
        // --help and --version end parsing at once, so arguments after them are never checked.
        if (!def->read) {
            if (eq != std::string::npos) return failed(spec, "--" + name + " takes no value");
            ParseResult r;
            r.exitNow = true;
            r.message = name == helpName ? hostHelpText(spec) : spec.name + ' ' + spec.version + '\n';
            return r;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--keys -" gives the value "-".
            value = args[++i];
        } else {
            return failed(spec, "--" + name + " needs a value");
        }
        std::string error = def->read(value, options);
        if (!error.empty()) return failed(spec, error);
    }
    for (; i < args.size(); ++i) {
        // Plain arguments beyond maxArguments fail; with maxArguments 0, any plain argument does.
        if (static_cast<int>(options.arguments.size()) >= spec.maxArguments)
            return failed(spec, "unexpected argument '" + shownValue(args[i]) + "'");
        options.arguments.push_back(args[i]);
    }
    ParseResult r;
    r.options = std::move(options);
    return r;
}

}  // namespace platform
