// Starting a program on the host: the host options, the backend (a terminal,
// a key script, or the plain console of a program that has no screen), and
// every way out (the screen and events files, the terminal restored).
//
//   int main(int argc, char** argv) {
//       return platform::runHost(argc, argv, spec, [](platform::Pc& pc,
//                                const platform::HostOptions& opt) { ... });
//   }
//
// A program without a screen calls runConsoleHost instead, and links
// platform_core alone.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "devices/printer.h"

namespace platform {

// Which host options a program takes.
enum HostOption : unsigned {
    optDrive = 1u << 0,          // --drive X=PATH
    optDefaultDrive = 1u << 1,   // --default-drive X
    optPrinter = 1u << 2,        // --printer PATH
    optPrinterTimeouts = 1u << 3,// --printer-timeouts LIST
    optKeys = 1u << 4,           // --keys PATH
    optScreen = 1u << 5,         // --screen PATH
    optEvents = 1u << 6,         // --events PATH
    optClock = 1u << 7,          // --clock 'MM-DD-YYYY HH:MM:SS'
};

// An option that one program adds to the host's: `--NAME` alone, or
// `--NAME VALUE` when `value` names its value for --help ("N", "IMAGE").
// Given twice, it is refused as a repeated host option is.
struct ProgramOption {
    std::string name;   // "undo" for --undo
    std::string value;  // empty: a flag without a value
    std::string help;   // the --help text after the option, lines joined by '\n'
};

// What --drive X=PATH names.
enum class DriveKind { folder, imageFile };

struct HostOptions;

struct HostSpec {
    std::string name;        // "symtally"
    std::string version;     // shown by --version
    std::string usage;       // the text of --help after the options table
    unsigned options = 0;    // HostOption bits
    int maxArguments = 0;    // plain arguments after the options
    bool screen = true;      // false: a console program (stdout/stdin)
    std::string arguments;   // the plain arguments in the usage line: "[FILE]"
    // What --drive X=PATH makes of PATH, for --help.
    std::string driveIs = "the folder PATH";
    DriveKind driveKind = DriveKind::folder;
    // Options of the program itself, listed in --help after the host's.
    std::vector<ProgramOption> programOptions;
    // Runs once the options are read, before any backend starts. A status it
    // returns ends the run there: a check of the options that failed (it has
    // said why on standard error), or a job of the program's own that needs
    // no screen.
    std::function<std::optional<int>(const HostOptions&)> beforeStart;
    // The print file when --printer is not given ("symtally.prn", in the
    // current folder); empty: none. No other file of the run may be it.
    std::string defaultPrinter;
};

struct HostOptions {
    std::map<char, std::string> drives;  // 'A'..'D' -> PATH as given
    char defaultDrive = 'A';
    bool defaultDriveGiven = false;
    std::optional<std::string> printer;
    std::vector<PrinterFault> printerFaults;
    std::optional<std::string> keys, screenFile, eventsFile, clock;
    std::vector<std::string> arguments;
    // The program's own options that were given: name -> value ("" for a flag).
    std::map<std::string, std::string> programOptions;

    bool given(const std::string& name) const { return programOptions.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const {
        auto it = programOptions.find(name);
        if (it == programOptions.end()) return std::nullopt;
        return it->second;
    }
};

// Parses the command line. Returns nothing and sets `error` to a one-line
// message on a bad option; sets `exitNow` for --help and --version (with
// their text in `message`).
struct ParseResult {
    std::optional<HostOptions> options;
    std::string error;
    bool exitNow = false;
    std::string message;
};
ParseResult parseHostOptions(const HostSpec& spec, const std::vector<std::string>& args);

// What the host finds wrong with well-formed options before the program
// starts: a drive PATH that is not there or not of the kind the program
// takes; two of the files the run will open naming one file: the print file
// (the default one too), --screen, --events, --keys, and for a program whose
// drives are image files, the images (--drive and IMAGE) and their undo
// backups. One file is one inode where it exists, one resolved path
// (symbolic links followed) where it does not yet.
// Returns the one-line message, empty when all is well.
std::string checkHostOptions(const HostSpec& spec, const HostOptions& options);

// The text of --help: usage line, the options the program takes, the key
// script, the files written at the end, the exit statuses, then
// `spec.usage`.
std::string hostHelpText(const HostSpec& spec);

// Exit statuses of the host itself.
inline constexpr int exitBadOptions = 2;   // bad option: the program did not start
inline constexpr int exitScriptEnded = 3;  // the key script ran out

// Runs `program` on the PC the options describe and returns the exit status.
using Program = std::function<void(Pc& pc, const HostOptions& options)>;
// A program with a screen: on the terminal, or on a key script with --keys.
// The terminal backend is the library platform_terminal (ncurses).
int runHost(int argc, char** argv, const HostSpec& spec, const Program& program);
// A console program (spec.screen false): on the plain console, without the
// terminal backend, so that the program links no ncurses and starts as
// quickly as the host's own tools.
int runConsoleHost(int argc, char** argv, const HostSpec& spec, const Program& program);

// Makes the process safe to run whatever its parent left it: standard
// streams that are closed are opened on the null device (so that no file the
// program opens later becomes its standard output or input); a file-size
// limit and a pipe whose reader has gone make a write fail instead of killing
// the program; an exception that escapes everything (out of memory where no
// exception may pass) gives the terminal back and ends with one line and
// exit status 1. runHost does it first; a main that works before runHost
// calls it itself.
void prepareProcess();
// Puts back the actions for SIGPIPE and SIGXFSZ that the process inherited,
// for a program that it starts in its own place.
void restoreInheritedSignals();

// A message as one line of standard error: every control character of it
// (a line end in an option's value, say) shows as "?".
std::string oneLine(std::string text);

// The folder that holds the running executable.
std::string executableDir();

// The current folder; "." when the host cannot tell it.
std::string currentFolder();

// The user's own data folder for `program`: $XDG_DATA_HOME/program, else
// ~/.local/share/program; empty when neither can be told (a relative
// XDG_DATA_HOME is not used, as the XDG rules say).
std::string userDataFolder(const std::string& program);
// Why userDataFolder is empty, for the line that tells a failed save:
// "no per-user folder: HOME is not set".
std::string noUserDataFolderReason();

}  // namespace platform
