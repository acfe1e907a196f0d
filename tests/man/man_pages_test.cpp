// The manual pages as a reader meets them: groff finds nothing to warn of,
// man renders each within 80 columns, and each page says what its program's
// --help says (the same options and exit statuses, every key name, the same
// version). Installed, man finds them under the prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

using test_support::runProgram;
using test_support::RunResult;

// The programs each ManPage test is run for, and the pages the install test expects to find under
// the prefix.
const char* const programs[] = {"symtally", "dirmend", "tagn"};

// The built page, named for section 1: "tagn" gives MAN_PAGES/tagn.1.
std::string page(const std::string& program) { return std::string(MAN_PAGES) + "/" + program + ".1"; }
// Used only in failure messages, to point at the source file that needs the edit.
std::string sourcePage(const std::string& program) { return "man/" + program + ".1"; }

// A tool found on PATH, run with the environment a reader's shell would give
// it, without the settings that would change the rendering.
RunResult tool(std::vector<std::string> args, const std::string& manpath = "") {
    // env -u removes these variables before the tool starts. The settings that follow fix the
    // locale, the width at 80 and cat as the pager, so man writes the page to the pipe instead of
    // holding it in a pager.
    std::vector<std::string> all{"-u", "MANOPT", "-u", "MAN_KEEP_FORMATTING", "-u", "MANROFFOPT",
                                 "LC_ALL=C.UTF-8", "MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"};
    // An empty manpath leaves MANPATH as the environment had it; the install test passes one so
    // that man searches the prefix.
    if (!manpath.empty()) all.push_back("MANPATH=" + manpath);
    // The tool and its arguments come after the settings, as env expects.
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/env", all);
}

// An option as the page's source writes it: "--help" is "\\-\\-help".
std::string roff(const std::string& option) {
    std::string text;
    // Each '-' becomes a backslash and a dash, so "--batch" turns into the source form of the hint
    // in the failure messages.
    for (char c : option) text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    // getline drops the final newline, so a text ending in "\n" gives no empty last element, but
    // empty lines inside are kept; pageOptions relies on them.
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// The rendered page with typographic hyphens and minus signs as "-", so
// that options read as they are typed.
std::vector<std::string> rendered(const std::string& program) {
    // man -l renders the file at that path instead of searching MANPATH.
    std::string text = tool({"man", "-l", page(program)}).out;
    // Each search starts again from the beginning and stops when none is left; every replacement
    // shortens the text, so the loop ends.
    for (const char* dash : {"\u2212", "\u2010"})
        for (std::size_t at; (at = text.find(dash)) != std::string::npos;) text.replace(at, std::string(dash).size(), "-");
    return lines(text);
}

// The rendered page's sections by heading, in order.
struct Section {
    std::string heading;
    std::vector<std::string> lines;
};
std::vector<Section> sections(const std::vector<std::string>& page) {
    // Must match the whole line: capitals and blanks, starting and ending with a capital. "EXIT
    // STATUS" matches, but indented body lines and the page's header and footer do not.
    static const std::regex heading("[A-Z][A-Z ]*[A-Z]");
    std::vector<Section> all;
    for (const std::string& line : page) {
        // Lines before the first heading belong to no section and are dropped.
        if (std::regex_match(line, heading))
            all.push_back({line, {}});
        else if (!all.empty())
            all.back().lines.push_back(line);
    }
    return all;
}
std::vector<std::string> section(const std::vector<std::string>& page, const std::string& heading) {
    // First section with that heading. A missing section gives an empty list, so the tests then
    // find no options, statuses or keys in the page.
    for (const Section& s : sections(page))
        if (s.heading == heading) return s.lines;
    return {};
}

// The option names in the first column of an option line: "-h, --help",
// "--drive X=PATH", "--batch [--check] FILE..." give -h, --help, --drive,
// --batch and --check.
void addOptionNames(std::string column, std::set<std::string>& names) {
    // The description starts after two or more blanks: "-h, --help  show this" keeps "-h, --help".
    column = column.substr(0, column.find("  "));
    // Turning commas and brackets into blanks splits "[--check]" into a word of its own.
    for (char& c : column)
        if (c == ',' || c == '[' || c == ']') c = ' ';
    std::istringstream words(column);
    for (std::string word; words >> word;)
        if (word.size() > 1 && word[0] == '-') names.insert(word.substr(0, word.find('=')));
}

// --help lists an option on a line of its own, indented by two blanks.
std::set<std::string> helpOptions(const std::string& help) {
    std::set<std::string> names;
    for (const std::string& line : lines(help))
        if (line.rfind("  -", 0) == 0) addOptionNames(line.substr(2), names);
    return names;
}

// The page's OPTIONS section gives each option as the tag of a paragraph:
// after an empty line, at the section's indent of 7.
std::set<std::string> pageOptions(const std::vector<std::string>& options) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].rfind("       -", 0) == 0 && (i == 0 || options[i - 1].empty()))
            addOptionNames(options[i].substr(7), names);
    return names;
}

// The exit statuses that --help's "Exit status" paragraph names.
std::set<std::string> helpStatuses(const std::string& help) {
    // The paragraph runs to the first blank line. Without one, find gives npos and substr takes
    // the rest of the text.
    const std::size_t from = help.find("Exit status");
    if (from == std::string::npos) return {};
    const std::string paragraph = help.substr(from, help.find("\n\n", from) - from);
    // A lone digit, not next to another digit: in "Exit status: 0 ok, 1 error, 2 usage" it finds
    // 0, 1 and 2, but a two-digit status such as 10 is never found.
    static const std::regex digit("(^|[^0-9])([0-9])(?![0-9])");
    std::set<std::string> all;
    for (auto it = std::sregex_iterator(paragraph.begin(), paragraph.end(), digit); it != std::sregex_iterator(); ++it)
        all.insert((*it)[2]);
    return all;
}

std::set<std::string> pageStatuses(const std::vector<std::string>& exitStatus) {
    // Seven blanks, the number, then optionally a blank and text: "       2      usage" gives 2,
    // and so does a bare "       2".
    static const std::regex tag(" {7}([0-9]+)( .*)?");
    std::set<std::string> all;
    std::smatch m;
    for (const std::string& line : exitStatus)
        if (std::regex_match(line, m, tag)) all.insert(m[1]);
    return all;
}

std::set<std::string> keyNames(const std::string& text) {
    // Any run of letters, digits and dashes inside angle brackets counts as a key name.
    static const std::regex name("<[A-Za-z0-9-]+>");
    std::set<std::string> all;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        all.insert(it->str());
    return all;
}

std::string joined(const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& line : all) text += line + '\n';
    return text;
}

std::string help(const std::string& program) {
    // EXPECT rather than ASSERT lets the calling test go on with whatever the program printed.
    const RunResult run = runProgram(std::string(BIN_DIR) + "/" + program, {"--help"});
    EXPECT_EQ(run.status, 0) << program << " --help";
    return run.out;
}

// The parameter is a program name from programs.
class ManPage : public ::testing::TestWithParam<const char*> {};

// On its default device, and on the terminal devices that man uses in
// UTF-8 and in other locales.
TEST_P(ManPage, GroffWarnsOfNothing) {
    // "" leaves groff on its default device. -ww turns on every warning and -z throws the output
    // away, so anything left on standard error is a warning.
    for (const std::string device : {"", "-Tutf8", "-Tascii"}) {
        std::vector<std::string> args{"groff", "-man", "-ww", "-z", page(GetParam())};
        // The device goes right after "groff", before the other options.
        if (!device.empty()) args.insert(args.begin() + 1, device);
        const RunResult run = tool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "") << "groff -man -ww -z " << device << " " << sourcePage(GetParam());
    }
}

TEST_P(ManPage, ManRendersItWithinEightyColumns) {
    const RunResult run = tool({"man", "-l", page(GetParam())});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const std::string& line : lines(run.out)) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so each character counts once:
        // "─", three bytes long, counts as one column.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << sourcePage(GetParam()) << " renders a line too wide for 80 columns:\n" << line;
    }
}

// --help is read on the same terminals as the page.
TEST_P(ManPage, HelpFitsEightyColumnsToo) {
    // Counted in bytes, unlike the page, so a non-ASCII character in --help takes more than one
    // column here.
    for (const std::string& line : lines(help(GetParam())))
        EXPECT_LE(line.size(), 80u) << GetParam() << " --help has a line too wide for 80 columns:\n" << line;
}

TEST_P(ManPage, HasTheUsualSectionsInTheUsualOrder) {
    const std::vector<std::string> required = {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                               "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"};
    std::vector<std::string> found;
    // Headings outside required, such as KEY SCRIPTS, are skipped. Each required one must then
    // appear once, in this order.
    for (const Section& s : sections(rendered(GetParam())))
        if (std::find(required.begin(), required.end(), s.heading) != required.end()) found.push_back(s.heading);
    EXPECT_EQ(found, required) << sourcePage(GetParam());
}

TEST_P(ManPage, ListsTheOptionsThatHelpLists) {
    const std::string program = GetParam();
    const std::set<std::string> inHelp = helpOptions(help(program));
    const std::set<std::string> inPage = pageOptions(section(rendered(program), "OPTIONS"));
    // Stops here because an empty --help list would make every later check pass trivially.
    ASSERT_FALSE(inHelp.empty()) << program << " --help lists no options";
    for (const std::string& option : inHelp)
        EXPECT_TRUE(inPage.count(option))
            << program << " --help lists " << option << ", but the OPTIONS section of " << sourcePage(program)
            << " does not.\nAdd an entry to that section: a line \".TP\", then \".B " << roff(option)
            << "\" (or \".BI " << roff(option) << " \" VALUE\" for one with a value), then what it does.";
    // Checked both ways, so the page cannot keep describing an option the program no longer has.
    for (const std::string& option : inPage)
        EXPECT_TRUE(inHelp.count(option))
            << sourcePage(program) << " describes " << option << " under OPTIONS, but " << program
            << " --help does not list it.\nAdd it to --help, or take its entry out of the page.";
}

TEST_P(ManPage, GivesTheExitStatusesThatHelpGives) {
    const std::string program = GetParam();
    const std::set<std::string> inHelp = helpStatuses(help(program));
    const std::set<std::string> inPage = pageStatuses(section(rendered(program), "EXIT STATUS"));
    // Same reason as for options: with no statuses the comparisons would prove nothing.
    ASSERT_FALSE(inHelp.empty()) << program << " --help names no exit status";
    for (const std::string& status : inHelp)
        EXPECT_TRUE(inPage.count(status)) << program << " --help names exit status " << status
                                          << ", but the EXIT STATUS section of " << sourcePage(program)
                                          << " does not.\nAdd \".TP\", \".B " << status
                                          << "\" and when it happens.";
    for (const std::string& status : inPage)
        EXPECT_TRUE(inHelp.count(status)) << sourcePage(program) << " gives exit status " << status
                                          << ", but the \"Exit status\" paragraph of " << program
                                          << " --help does not.";
}

TEST_P(ManPage, NamesTheKeysThatHelpNames) {
    const std::string program = GetParam();
    const std::set<std::string> inHelp = keyNames(help(program));
    // One way only: every key in --help must be in the page. A page without KEY SCRIPTS gives an
    // empty set, which passes only when --help names no keys.
    const std::set<std::string> inPage = keyNames(joined(section(rendered(program), "KEY SCRIPTS")));
    for (const std::string& key : inHelp)
        EXPECT_TRUE(inPage.count(key)) << program << " --help names the key " << key
                                       << ", but the KEY SCRIPTS section of " << sourcePage(program) << " does not.";
}

TEST_P(ManPage, ShowsTheVersionThatVersionShows) {
    const std::string program = GetParam();
    const RunResult run = runProgram(std::string(BIN_DIR) + "/" + program, {"--version"});
    ASSERT_EQ(run.status, 0);
    // Text after the last blank of the whole output, up to the first newline: "tagn 1.2\n" has its
    // blank at 4 and newline at 8, giving substr(5, 3), "1.2". This holds for a one-line output.
    const std::string version = run.out.substr(run.out.rfind(' ') + 1, run.out.find('\n') - run.out.rfind(' ') - 1);
    std::vector<std::string> page = rendered(program);
    while (!page.empty() && page.back().empty()) page.pop_back();
    ASSERT_FALSE(page.empty());
    // The blanks on both sides stop "1.2" from matching inside "1.20".
    EXPECT_NE(page.back().find(" " + version + " "), std::string::npos)
        << sourcePage(program) << " footer: " << page.back() << "\n" << program << " --version: " << run.out;
}

// Each instance is named after its program instead of a number.
INSTANTIATE_TEST_SUITE_P(Programs, ManPage, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(InstalledManPages, ManFindsEachUnderThePrefix) {
    test_support::ScratchFolder prefix("man-install");
    // cmake --install copies the build's installed files, the pages among them, into the scratch
    // prefix.
    const RunResult install = runProgram(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix.str()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    for (const std::string program : programs) {
        // With MANPATH at the prefix's share/man, man -w prints the path of the page it would show
        // instead of showing it.
        const RunResult where = tool({"man", "-w", program}, (prefix.path() / "share" / "man").string());
        EXPECT_EQ(where.status, 0) << program << ": " << where.err;
        // The exact path plus newline, so a page found anywhere other than man1 under the prefix
        // fails.
        EXPECT_EQ(where.out, (prefix.path() / "share" / "man" / "man1" / (program + ".1")).string() + "\n");
    }
}

}  // namespace
