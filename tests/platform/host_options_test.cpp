/*
 * Tests parseHostOptions and checkHostOptions with two HostSpec shapes: one with the printer, key
 * script, screen, events and clock options and no arguments, and one with drives, default drive
 * and clock plus one argument. Parsing yields HostOptions, a one-line error, or a help or version
 * message with exitNow set. Checking then tests the parsed drives and files against the file
 * system.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/host.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

// Every option except --default-drive is enabled and maxArguments is left unset, so any argument
// is unexpected; the usage text shows up in the help.
HostSpec symtallyLike() {
    HostSpec s;
    s.name = "prog";
    s.version = "1.0";
    s.usage = "The printer is the file prog.prn in the current folder.\n";
    s.options = optDrive | optPrinter | optPrinterTimeouts | optKeys | optScreen | optEvents | optClock;
    return s;
}

// Only the drive, default drive and clock options with one argument and the screen off, so --keys
// is unknown and the help says nothing of a key script.
HostSpec tagnLike() {
    HostSpec s;
    s.name = "tg";
    s.version = "2.0";
    s.options = optDrive | optDefaultDrive | optClock;
    s.maxArguments = 1;
    s.screen = false;
    s.arguments = "[FILE]";
    return s;
}

// Splits at whitespace; cases that need a space inside a value build their vector by hand.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// A short picture of the parsed options, to compare whole lines at once.
std::string summary(const HostOptions& o) {
    // Drives print as LETTER=PATH, then the default drive, then each optional field only when it
    // is set.
    std::string s;
    for (const auto& [letter, path] : o.drives) s += std::string(1, letter) + "=" + path + " ";
    s += std::string("default=") + o.defaultDrive;
    if (o.printer) s += " printer=" + *o.printer;
    // A single number such as ff1 parses to ff1-1, so every fault prints as a range.
    for (const PrinterFault& f : o.printerFaults)
        s += std::string(f.kind == PrinterFault::formFeed ? " ff" : " ln") + std::to_string(f.first) + "-" +
             std::to_string(f.last);
    if (o.keys) s += " keys=" + *o.keys;
    if (o.screenFile) s += " screen=" + *o.screenFile;
    if (o.eventsFile) s += " events=" + *o.eventsFile;
    if (o.clock) s += " clock=" + *o.clock;
    for (const std::string& a : o.arguments) s += " arg=" + a;
    return s;
}

TEST(HostOptions, GoodLines) {
    // Drive letters fold to upper case and may carry a colon, and only the first = after the
    // letter ends it, so a path may hold =. Several --printer-timeouts lists add up, the default
    // drive is A unless given, and - or anything after -- is an argument.
    const struct {
        bool tagn;
        std::vector<std::string> args;
        const char* parsed;
    } cases[] = {
        {false, {}, "default=A"},
        {false, words("--drive a=/tmp/x --drive D:=rel/y"), "A=/tmp/x D=rel/y default=A"},
        {false, words("--drive=B=/p=q"), "B=/p=q default=A"},
        {false, words("--printer out.prn --printer-timeouts ff1,ln3-5 --printer-timeouts=ff2-2"),
         "default=A printer=out.prn ff1-1 ln3-5 ff2-2"},
        {false, words("--keys - --screen s.txt --events=e.txt"), "default=A keys=- screen=s.txt events=e.txt"},
        {false, {"--clock", "12-05-1983 10:15:20"}, "default=A clock=12-05-1983 10:15:20"},
        {false, {"--clock=02-29-2000 23:59:59"}, "default=A clock=02-29-2000 23:59:59"},
        {true, words("FILE"), "default=A arg=FILE"},
        {true, words("--default-drive c: --drive C=. -"), "C=. default=C arg=-"},
        {true, words("-- --odd"), "default=A arg=--odd"},
        {true, words("--default-drive=b -- -x"), "default=B arg=-x"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseHostOptions(c.tagn ? tagnLike() : symtallyLike(), c.args);
        ASSERT_TRUE(r.options.has_value()) << r.error;
        EXPECT_EQ(summary(*r.options), c.parsed);
        // None of these lines asks for help or version.
        EXPECT_FALSE(r.exitNow);
    }
}

TEST(HostOptions, BadLinesGiveOneLineMessages) {
    // Repeating an option is an error even with an equal value. A letter outside A to D is all
    // that is reported, so the line ends in that path never show. Line ends and other control
    // characters in a value show as ?. A value too long for the line keeps its first 38 and last
    // 39 characters around ..., as the 104-character clock value shows.
    const struct {
        bool tagn;
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {false, words("--frobnicate"), "prog: unknown option '--frobnicate' (see 'prog --help')"},
        {false, words("-x"), "prog: unknown option '-x' (see 'prog --help')"},
        {false, words("--printer a --printer b"), "prog: --printer is given twice (see 'prog --help')"},
        {false, words("--keys a --keys=b"), "prog: --keys is given twice (see 'prog --help')"},
        {false, words("--screen a --screen a"), "prog: --screen is given twice (see 'prog --help')"},
        {false, words("--events a --events b"), "prog: --events is given twice (see 'prog --help')"},
        {false, {"--clock", "12-05-1983 10:15:20", "--clock", "12-05-1983 10:15:20"},
         "prog: --clock is given twice (see 'prog --help')"},
        {true, words("--default-drive a --default-drive b"), "tg: --default-drive is given twice (see 'tg --help')"},
        {false, words("--default-drive B"), "prog: unknown option '--default-drive' (see 'prog --help')"},
        {true, words("--keys k.txt"), "tg: unknown option '--keys' (see 'tg --help')"},
        {false, words("--drive E=/x"), "prog: drive E: is not one of A to D (see 'prog --help')"},
        {false, words("--drive AB=/x"), "prog: '--drive AB=/x' is not of the form X=PATH (see 'prog --help')"},
        {false, words("--drive A"), "prog: '--drive A' is not of the form X=PATH (see 'prog --help')"},
        {false, words("--drive A="), "prog: '--drive A=' is not of the form X=PATH (see 'prog --help')"},
        {false, words("--drive A=x --drive a=y"), "prog: drive A: is given twice (see 'prog --help')"},
        {true, words("--default-drive Z"), "tg: drive Z: is not one of A to D (see 'tg --help')"},
        {true, words("--default-drive 1"), "tg: '--default-drive 1' is not a drive letter (see 'tg --help')"},
        {false, words("--printer"), "prog: --printer needs a value (see 'prog --help')"},
        {false, {"--printer="}, "prog: --printer needs a path (see 'prog --help')"},
        {false, words("--clock"), "prog: --clock needs a value (see 'prog --help')"},
        {false, {"--clock", "13-05-1983 10:15:20"},
         "prog: '--clock 13-05-1983 10:15:20' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS' (see "
         "'prog --help')"},
        {false, {"--clock", "12-05-83 10:15:20"},
         "prog: '--clock 12-05-83 10:15:20' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS' (see "
         "'prog --help')"},
        {false, words("--help=yes"), "prog: --help takes no value (see 'prog --help')"},
        {false, words("FILE"), "prog: unexpected argument 'FILE' (see 'prog --help')"},
        {true, words("ONE TWO"), "tg: unexpected argument 'TWO' (see 'tg --help')"},
        {true, words("ONE --clock"), "tg: unexpected argument '--clock' (see 'tg --help')"},
        // A line end in a value cannot break the message into two lines.
        {false, {"--clock", "12-05-1983\n10:15:20"},
         "prog: '--clock 12-05-1983?10:15:20' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS' (see "
         "'prog --help')"},
        {false, {"--drive", "E=/x\r\ny"}, "prog: drive E: is not one of A to D (see 'prog --help')"},
        {true, {"--frob\nnicate"}, "tg: unknown option '--frob?nicate' (see 'tg --help')"},
        // A value too long for a line shows its beginning and end.
        {false, {"--clock", std::string(100, '1') + "\x1b[2J"},
         "prog: '--clock " + std::string(38, '1') + "..." + std::string(35, '1') +
             "?[2J' is not a date and time of the form 'MM-DD-YYYY HH:MM:SS' (see 'prog --help')"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseHostOptions(c.tagn ? tagnLike() : symtallyLike(), c.args);
        EXPECT_FALSE(r.options.has_value());
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(HostOptions, BadPrinterTimeoutItems) {
    // Each list fails on one item: a zero, a missing or non-numeric bound, a reversed range, an
    // empty item from a stray comma, upper case, a trailing space, too many digits, or text after
    // the range.
    for (const char* list : {"ff0", "ffx", "ln3-1", "ff", "ln-2", "ff1-", "ff1,", ",ff1", "xx1", "ff1,ln0",
                             "FF1", "ff1 ", "ff12345678901", "ln2-1x"}) {
        ParseResult r = parseHostOptions(symtallyLike(), {"--printer-timeouts", list});
        EXPECT_FALSE(r.options.has_value()) << list;
        // Only the shared phrase is compared, as the rest of the message varies with the list.
        EXPECT_NE(r.error.find("in --printer-timeouts is not ffA, ffA-B, lnA or lnA-B"), std::string::npos)
            << list << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(HostOptions, HelpAndVersionEndAtOnce) {
    // Version wins over an unknown option after it and over options before it, and -V is its short
    // form.
    for (const char* line : {"--version --frobnicate", "-V", "--keys k -V"}) {
        ParseResult v = parseHostOptions(symtallyLike(), words(line));
        EXPECT_TRUE(v.exitNow) << line;
        EXPECT_EQ(v.message, "prog 1.0\n") << line;
    }
    EXPECT_EQ(parseHostOptions(symtallyLike(), words("-h")).message,
              parseHostOptions(symtallyLike(), words("--help")).message);

    ParseResult h = parseHostOptions(symtallyLike(), words("--keys k --help"));
    ASSERT_TRUE(h.exitNow);
    // The help lists the options the spec enables, explains the key script, exit statuses and
    // drive folders, and includes the usage text, but leaves out --default-drive, which this spec
    // lacks.
    for (const char* part : {"Usage: prog [OPTION]...\n", "--printer-timeouts LIST", "--keys PATH", "<Ahead>",
                             "'exit STATUS'", "3 when the key script runs out", "the folder PATH",
                             "The printer is the file prog.prn in the current folder.\n"})
        EXPECT_NE(h.message.find(part), std::string::npos) << part;
    EXPECT_EQ(h.message.find("--default-drive"), std::string::npos);

    ParseResult t = parseHostOptions(tagnLike(), words("--help"));
    EXPECT_NE(t.message.find("Usage: tg [OPTION]... [FILE]\n"), std::string::npos);
    EXPECT_NE(t.message.find("--default-drive X"), std::string::npos);
    EXPECT_EQ(t.message.find("--keys"), std::string::npos);
    EXPECT_EQ(t.message.find("key script"), std::string::npos);
}

TEST(HostOptions, ProgramOwnOptions) {
    // An option with a value name takes a value; one with an empty value name is a flag.
    HostSpec spec = tagnLike();
    spec.programOptions = {{"start", "N", "the first line number"}, {"quiet", "", "say less\nmuch less"}};

    ParseResult r = parseHostOptions(spec, words("--start 100 --quiet --default-drive=b FILE"));
    ASSERT_TRUE(r.options.has_value()) << r.error;
    // value returns the text given and given reports whether a flag appeared; program options mix
    // freely with the host's.
    EXPECT_EQ(r.options->value("start"), "100");
    EXPECT_TRUE(r.options->given("quiet"));
    EXPECT_FALSE(r.options->given("step"));
    EXPECT_EQ(r.options->arguments, std::vector<std::string>{"FILE"});
    EXPECT_EQ(parseHostOptions(spec, words("--start=7")).options->value("start"), "7");

    const struct {
        const char* line;
        const char* error;
    } bad[] = {
        {"--start 1 --start 2", "tg: --start is given twice (see 'tg --help')"},
        {"--start", "tg: --start needs a value (see 'tg --help')"},
        {"--quiet=1", "tg: --quiet takes no value (see 'tg --help')"},
        {"--step 10", "tg: unknown option '--step' (see 'tg --help')"},
    };
    // Program options keep the host's rules: no repeats, a value where a value name is set, none
    // for a flag, and unknown names rejected.
    for (const auto& c : bad) EXPECT_EQ(parseHostOptions(spec, words(c.line)).error, c.error) << c.line;

    const std::string help = parseHostOptions(spec, words("--help")).message;
    // Descriptions start after 26 characters of option and padding, and a line end in a
    // description goes on at that same indent.
    EXPECT_NE(help.find("  --start N               the first line number\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --quiet                 say less\n                          much less\n"),
              std::string::npos)
        << help;
}

// Checks against the host's files, once the line is well formed.
TEST(HostOptions, DrivesAndFilesAreCheckedBeforeTheProgramStarts) {
    // The folder holds the one-byte file disk.img, the subfolder sub, a link to sub, and a link to
    // a file in sub that does not exist.
    test_support::ScratchFolder dir;
    const std::string folder = dir.path().string(), file = (dir / "disk.img").string(),
                      missing = (dir / "missing").string();
    test_support::writeFile(file, "x");
    std::filesystem::create_directories(dir / "sub");
    HostSpec images = symtallyLike();
    // With imageFile, drives name diskette image files instead of folders, and the one allowed
    // argument gives drive A, as the undo backup case shows.
    images.driveKind = DriveKind::imageFile;
    images.maxArguments = 1;
    HostSpec defaultPrinter = symtallyLike();
    // The default print file counts against the other files only while --printer is absent.
    defaultPrinter.defaultPrinter = file;
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
    std::filesystem::create_symlink(dir / "sub" / "target", dir / "dangling");
    const struct {
        const HostSpec& spec;
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    } cases[] = {
        {symtallyLike(), {"--drive", "A=" + folder}, ""},
        {images, {"--drive", "B=" + file}, ""},
        {symtallyLike(), {"--drive", "C=" + missing}, "prog: drive C: " + missing + ": No such file or directory"},
        {symtallyLike(), {"--drive", "A=" + file}, "prog: drive A: " + file + " is not a folder"},
        {images, {"--drive", "A=" + folder}, "prog: drive A: " + folder + " is not a diskette image file"},
        {images, {"--drive", "D=" + missing}, "prog: drive D: " + missing + ": No such file or directory"},
        // One file under two names, or not there yet under two spellings.
        {symtallyLike(), {"--printer", file, "--screen", folder + "/sub/../disk.img"},
         "prog: --printer and --screen name one file: " + folder + "/sub/../disk.img"},
        {symtallyLike(), {"--screen", missing, "--events", folder + "/./missing"},
         "prog: --screen and --events name one file: " + folder + "/./missing"},
        {symtallyLike(), {"--printer", "-", "--screen", "-", "--events", "/dev/null", "--keys", "/dev/null"}, ""},
        {symtallyLike(), {"--keys", file, "--events", file}, "prog: --events and --keys name one file: " + file},
        {symtallyLike(), {"--keys", "-", "--screen", "-", "--printer", missing}, ""},
        {symtallyLike(), {"--printer", missing, "--screen", file, "--events", folder + "/other"}, ""},
        // The print file that is used when --printer is not given.
        {defaultPrinter, {"--screen", file}, "prog: the print file and --screen name one file: " + file},
        {defaultPrinter, {"--printer", missing, "--screen", file}, ""},
        // Through a symbolic link to a folder, and a link to a file not there yet.
        {symtallyLike(), {"--screen", folder + "/link/new", "--events", folder + "/sub/new"},
         "prog: --screen and --events name one file: " + folder + "/sub/new"},
        {symtallyLike(), {"--screen", folder + "/dangling", "--events", folder + "/sub/target"},
         "prog: --screen and --events name one file: " + folder + "/sub/target"},
        // A diskette image, given either way, and its undo backup are read and written.
        {images, {"--drive", "B=" + file, "--events", file}, "prog: --events and drive B: name one file: " + file},
        {images, {"--screen", file + ".undo", file},
         "prog: --screen and the undo backup of drive A: name one file: " + file + ".undo"},
        {images, {"--drive", "A=" + file, "--drive", "B=" + file}, ""},
    };
    for (const auto& c : cases) {
        ParseResult r = parseHostOptions(c.spec, c.args);
        ASSERT_TRUE(r.options.has_value()) << r.error;
        // An empty string means accepted. Paths are compared after resolving . and .., symbolic
        // links and files not yet created; - and /dev/null may be shared, and one image may serve
        // two drives.
        const std::string error = checkHostOptions(c.spec, *r.options);
        // Every spec here is named prog, so one help suffix fits every error; args[1] names the
        // failing case.
        EXPECT_EQ(error, c.error.empty() ? "" : c.error + " (see 'prog --help')") << c.args[1];
    }
}

}  // namespace
}  // namespace platform
