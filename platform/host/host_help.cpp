// The text of --help: what the host gives every program, shown only for the
// options the program takes; the program's own text follows.
#include "host/host.h"

namespace platform {
namespace {

// A line of the option list, chosen by the spec's option bits.
struct HelpLine {
    unsigned bit;  // shown when the program takes this option; 0: always
    const char* text;
};

// "@DRIVE@" stands for HostSpec.driveIs.
constexpr HelpLine optionLines[] = {
    {optDrive, "  --drive X=PATH          drive X (A to D) is @DRIVE@;\n"
               "                          once for each drive\n"},
    {optDefaultDrive, "  --default-drive X       the default drive (A when not given)\n"},
    {optPrinter, "  --printer PATH          the print file that stands for the printer; printed\n"
                 "                          bytes are appended to it ('-' is standard output,\n"
                 "                          with --keys)\n"},
    {optPrinterTimeouts, "  --printer-timeouts LIST printer time-outs for tests: comma-separated items\n"
                         "                          ffA, ffA-B (the A-th to B-th form feed times out)\n"
                         "                          and lnA, lnA-B (likewise for line ends)\n"},
    {optKeys, "  --keys PATH             headless: keys come from the key script PATH ('-' is\n"
              "                          standard input) and nothing is drawn on the terminal\n"},
    {optScreen, "  --screen PATH           at the end, write the screen to PATH ('-' is standard\n"
                "                          output)\n"},
    {optEvents, "  --events PATH           write the events of the run to PATH ('-' is standard\n"
                "                          output)\n"},
    {optClock, "  --clock 'MM-DD-YYYY HH:MM:SS'\n"
               "                          the program's clock starts at this date and time\n"
               "                          (default: the host's local date and time)\n"},
    {0, "  -h, --help              show this text and end\n"
        "  -V, --version           show the version and end\n"},
};

// Appended after the option list only when the program takes --keys.
constexpr const char* keyScriptText =
    "\n"
    "Key script (--keys): every character is the key that types it; CR and LF are\n"
    "ignored; names in angle brackets, in any case, are the keys\n"
    "  <Enter> <Esc> <Tab> <BS> <Space> <lt> (\"<\"), <C-A> to <C-Z>, <xHH> (code HH),\n"
    "  <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <S-Tab>\n"
    "  <C-End> <F1> to <F10>, <kNN> (extended key of scan code NN)\n"
    "and <Ahead> types the key after it ahead, before the program waits for it.\n"
    "No real time passes: the clock moves one tick each time it is read.\n";

// Appended only when the program takes --screen.
constexpr const char* screenFileHelp =
    "\n"
    "Screen file (--screen), written at every end: 25 rows as UTF-8 text, then\n"
    "'cursor ROW COL shown|hidden' (from 1), then the 25 rows of attribute bytes\n"
    "in hexadecimal.\n";

// Appended only when the program takes --events.
constexpr const char* eventsFileHelp =
    "\n"
    "Events file (--events), one line each: 'tone FREQ TICKS', 'beep',\n"
    "'settime HH:MM:SS', 'exec PATH' (written before the other program starts),\n"
    "'stop', and last 'exit STATUS' at every end (a stop writes 'stop', 'exit 1').\n";

// "  --start N               first line number ...": the option in a column of
// 26, the help beside it, its further lines indented to the same column.
std::string programOptionHelp(const ProgramOption& own) {
    // For name "start" and value "N" the head "  --start N" has 11 characters and gets 15 blanks
    // to reach column 26. A head of 26 characters or more puts its help on the next line instead.
    std::string head = "  --" + own.name + (own.value.empty() ? "" : " " + own.value);
    const std::string indent(26, ' ');
    std::string text = head.size() < indent.size() ? head + std::string(indent.size() - head.size(), ' ')
                                                   : head + '\n' + indent;
    // Every line end inside the help is followed by the indent, so the help's further lines begin
    // in column 26.
    for (char c : own.help) {
        text += c;
        if (c == '\n') text += indent;
    }
    return text + '\n';
}

// The search goes on after the inserted text, so a replacement that holds the pattern is not
// replaced again and the loop ends.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string hostHelpText(const HostSpec& spec) {
    std::string text = "Usage: " + spec.name + " [OPTION]...";
    // Given arguments text replaces the generic "[ARGUMENT]..."; a program taking no arguments and
    // giving no text shows neither.
    if (!spec.arguments.empty())
        text += ' ' + spec.arguments;
    else if (spec.maxArguments > 0)
        text += " [ARGUMENT]...";
    text += "\n\nOptions (they come before any other argument):\n";
    for (const HelpLine& line : optionLines)
        if (line.bit == 0 || (spec.options & line.bit)) text += line.text;
    for (const ProgramOption& own : spec.programOptions) text += programOptionHelp(own);
    // Runs after the program's own option lines are added, so their help may also use @DRIVE@.
    replaceAll(text, "@DRIVE@", spec.driveIs);

    // The format sections follow in a fixed order, keys, screen, events, each only for an option
    // the program takes.
    if (spec.options & optKeys) text += keyScriptText;
    if (spec.options & optScreen) text += screenFileHelp;
    if (spec.options & optEvents) text += eventsFileHelp;

    text += "\nExit status: as the program ends (0 normally); 1 after a stop ('Break') or\n"
            "a failure of the host; 2 for a bad option (the program does not start)";
    // The 3 here is the status HeadlessKeyboard::endedStatus gives when the key script runs out.
    if (spec.options & optKeys) text += ";\n3 when the key script runs out while the program waits for a key";
    text += ".\n";
    // The program's own text follows after a blank line.
    if (!spec.usage.empty()) text += '\n' + spec.usage;
    // Makes sure the text ends with a line end, whatever spec.usage ends with.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace platform
