/*
 * Runs the two command-line modes that rewrite a numbered BASIC program: RunNumberingMode checks
 * which options were given and passes the work to RunRenumber or RunLabels. Each of those loads
 * the program through Load, transforms it, and saves the result through Write. Load resolves the
 * argument to a file, reads it whole, converts it to text with ProgramText, and parses it. Any
 * failure along the way is reported on the console and ends the run with Outcome::failed. The exit
 * status is 0 for done, 1 for failed, and 2 for bad options.
 */
#include "tagn/numbering_modes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "failure/failure_line.h"
#include "tagn/driver.h"
#include "tagn/label_form.h"
#include "tagn/messages.h"
#include "tagn/proceed_question.h"

namespace tagn {

namespace {

// Far more than any program BASIC can hold, in any of its forms.
constexpr std::uint32_t largestProgramFile = 4u << 20;

// A set host name wins. Otherwise the blank padding is trimmed from the name and extension fields,
// and they are joined by a dot only when an extension remains, so "PROG    " with "BAS" gives
// "PROG.BAS" and with "   " gives "PROG".
std::string NameOf(const platform::FcbName& name) {
    if (!name.hostName.empty()) return name.hostName;
    std::string text(name.name.begin(), name.name.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string extension(name.extension.begin(), name.extension.end());
    while (!extension.empty() && extension.back() == ' ') extension.pop_back();
    return extension.empty() ? text : text + "." + extension;
}

void Fail(platform::Console& console, const std::string& what, const std::string& reason) {
    console.report(platform::failureLine(what, reason));
}

// Each problem becomes one console line in the form "FILE:LINE: message", with `file` being the
// host's name for the program.
void Report(platform::Console& console, const std::string& file, const std::vector<SourceProblem>& problems) {
    for (const SourceProblem& p : problems) console.report(file + ":" + std::to_string(p.fileLine) + ": " + p.message);
}

// `name` is where the result is written back, and `hostName` is the file's name as the host opened
// it, used in every message.
struct LoadedProgram {
    platform::FcbName name;
    std::string hostName;
    NumberedProgram program;
    bool wasText = true;  // the file held the text form (not the binary or protected form)
};

// Opens and reads the program named by `argument`; on a failure says why
// and gives nothing.
std::optional<LoadedProgram> Load(platform::Console& console, const platform::FcbServices& files,
                                  std::string_view argument, bool hostPath) {
    platform::FcbParse parse = files.parseName(argument);
    // A blank name, a wildcard or a bad drive letter could never name one program file, so it is
    // refused before anything is opened.
    if (parse.fcb.nameBlank() || parse.wildcard || parse.badDrive) {
        Fail(console, std::string(argument), "not a file name");
        return std::nullopt;
    }
    LoadedProgram loaded;
    loaded.name = parse.fcb;
    // A name that 8 and 3 characters cannot hold, or a host path, names the
    // host file of that name as given, never one of the name cut short.
    const std::string dos = platform::FcbServices::dosName(parse.fcb);
    // When the DOS form of the parsed name does not match the argument ignoring case, either as it
    // is or with a trailing dot, the parse changed the name, so the argument is kept as the host
    // name. Only a name that survives the parse unchanged gets .BAS for a blank extension.
    if (hostPath || !(SameIgnoringCase(dos, argument) || SameIgnoringCase(dos + ".", argument)))
        loaded.name.hostName = std::string(argument);
    else if (loaded.name.extensionBlank()) loaded.name.extension = {'B', 'A', 'S'};
    std::optional<platform::FcbFile> input = files.open(loaded.name);
    if (!input) {
        Fail(console, NameOf(loaded.name), "not found");
        return std::nullopt;
    }
    loaded.hostName = input->hostName();
    // The size is checked before the buffer of that size is allocated, so an oversized file is
    // refused without reserving its memory.
    if (input->size() > largestProgramFile) {
        Fail(console, loaded.hostName, "too large for a BASIC program");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(input->size());
    const platform::FcbFile::ReadResult read = input->readBlock(bytes, input->size());
    // The read counts as failed when its code is areaTooSmall or worse, or when fewer records than
    // the file's size came back. The host's own reason is shown when it gives one.
    if (read.code >= platform::blockRead::areaTooSmall || read.records != input->size()) {
        Fail(console, loaded.hostName, input->failure().empty() ? "could not be read whole" : input->failure());
        return std::nullopt;
    }
    input->close();
    std::string file(bytes.begin(), bytes.end());
    std::string text = ProgramText(file);
    // ProgramText leaves a text-form file unchanged, so any difference means the file was in
    // another form and must be written back as text even if no number changes.
    loaded.wasText = text == file;
    loaded.program = ReadNumberedProgram(std::move(text));
    // Parse refusals stop the load, so neither mode ever works on a program that could not be
    // read.
    if (!loaded.program.refusals.empty()) {
        Report(console, loaded.hostName, loaded.program.refusals);
        return std::nullopt;
    }
    return loaded;
}

// Writes `text` as the file `name`, replacing an existing one whole (its
// permission bits kept) once it is written; asks first when `ask` and the
// file exists. False when nothing was written.
bool Write(platform::Console& console, const platform::FcbServices& files, const platform::FcbName& name,
           std::string_view text, bool ask) {
    // Existence is only checked when asking. With `ask` false, an existing file is replaced
    // without a word.
    if (ask && files.search(name)) {
        console.write("\r\nWarning: existing file " + NameOf(name) + " will be overwritten.");
        if (const Answer answer = ProceedQuestion(console); answer != Answer::yes) {
            console.report(platform::failureLine(NameOf(name), answer == Answer::no
                                                                   ? "left as it was: the answer was no"
                                                                   : "left as it was: the input ended before an "
                                                                     "answer (--yes answers yes)"),
                           true);
            return false;
        }
    }
    // create gives either an open file or the host name and the reason it could not be made, and
    // that reason is shown as given.
    platform::FcbCreate created = files.create(name);
    if (!created.file) {
        Fail(console, created.hostName, created.reason);
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    const platform::FcbFile::WriteResult wrote = created.file->writeBlock({data, text.size()});
    if (wrote.code != 0) {
        const std::string reason = created.file->failure();
        created.file.reset();  // the old file stays as it was
        Fail(console, created.hostName, reason.empty() ? "could not be written whole" : reason);
        return false;
    }
    // A failed close is also a failed write: the caller reports no counts and returns failed.
    if (!created.file->close()) {
        Fail(console, created.hostName, created.file->failure());
        return false;
    }
    return true;
}

}  // namespace

// Refusals stop the run before anything is written. Problems, which are references left unchanged,
// are reported, but the renumbered text is still written.
Outcome RunRenumber(platform::Console& console, const platform::FcbServices& files, std::string_view argument,
                    bool hostPath, const RenumberPlan& plan, bool ask) {
    std::optional<LoadedProgram> loaded = Load(console, files, argument, hostPath);
    if (!loaded) return Outcome::failed;
    const Renumbering result = RenumberProgram(loaded->program, plan);
    if (!result.refusals.empty()) {
        Report(console, loaded->hostName, result.refusals);
        return Outcome::failed;
    }
    Report(console, loaded->hostName, result.problems);
    // A text already numbered so is left as it is: nothing is asked or written.
    if (!loaded->wasText || result.text != loaded->program.text)
        if (!Write(console, files, loaded->name, result.text, ask)) return Outcome::failed;
    // The counts are shown even when the write was skipped because the text came out the same.
    console.write("\r\n" + std::to_string(result.linesRenumbered) + " line(s) renumbered, " +
                  std::to_string(result.referencesChanged) + " reference(s) changed.\r\n");
    // The program is saved even when problems were reported, but the run still fails so the
    // unchanged references are not missed.
    return result.problems.empty() ? Outcome::done : Outcome::failed;
}

// There is no refusal stage here: the label form is always written, and any problems reported make
// the outcome failed.
Outcome RunLabels(platform::Console& console, const platform::FcbServices& files, std::string_view argument,
                  bool hostPath, bool ask) {
    std::optional<LoadedProgram> loaded = Load(console, files, argument, hostPath);
    if (!loaded) return Outcome::failed;
    const LabelForm form = WriteLabelForm(loaded->program);
    Report(console, loaded->hostName, form.problems);
    platform::FcbName output = loaded->name;
    output.extension = {'T', 'G', 'S'};
    // For example, "prog.bas" becomes "prog.TGS" and "prog" becomes "prog.TGS". A dot at position
    // 0, as in ".bas", is not cut, giving ".bas.TGS".
    if (!output.hostName.empty()) {  // the host name with its extension, if any, made .TGS
        const std::size_t dot = output.hostName.rfind('.');
        if (dot != std::string::npos && dot > 0) output.hostName.resize(dot);
        output.hostName += ".TGS";
    }
    if (!Write(console, files, output, form.text, ask)) return Outcome::failed;
    console.write("\r\n" + std::to_string(form.labels) + " label(s) written, " + std::to_string(form.references) +
                  " reference(s) changed.\r\n");
    return form.problems.empty() ? Outcome::done : Outcome::failed;
}

// Each entry holds the option's name, the name of its value (empty when it takes none), and its
// help text.
std::vector<platform::ProgramOption> NumberingOptions() {
    return {
        {"renumber", "", "renumber FILE (a numbered program, .BAS) in place, as\n"
                         "BASIC's RENUM does, from --start (default 10) in steps\n"
                         "of --step (default 10)"},
        {"from", "L", "with --renumber: only the lines from L on (0 to 65529)"},
        {"labels", "", "write FILE (a numbered program, .BAS) in label form\n"
                       "as FILE.TGS, each line that a reference names\n"
                       "labelled !L and its number"},
    };
}

// The checks run in a fixed order: neither mode given, then both given, then a missing FILE, then
// options that do not belong to --labels. A bad combination reports one line and gives 2, before
// any file is touched.
std::optional<int> RunNumberingMode(platform::Console& console, const platform::FcbServices& files,
                                    const platform::HostOptions& options, const std::optional<std::string>& argument,
                                    const Choices& choices) {
    const Numbering& numbering = choices.numbering;
    const bool renumber = options.given("renumber"), labels = options.given("labels");
    auto badOptions = [&](const std::string& why) {
        console.report(platform::programLine(why + " (see 'tagn --help')"));
        return std::optional<int>(2);
    };
    if (!renumber && !labels) {
        if (options.given("from")) return badOptions("--from belongs to --renumber");
        // With neither mode given, the caller goes on to its other work.
        return std::nullopt;
    }
    if (renumber && labels) return badOptions("--renumber and --labels are two runs");
    if (!argument) return badOptions(std::string(renumber ? "--renumber" : "--labels") + " needs FILE");
    if (labels && (options.given("start") || options.given("step") || options.given("from")))
        return badOptions("--labels writes no numbers: give --start and --step to the translation");
    const bool ask = !options.given("yes");
    if (labels) return RunLabels(console, files, *argument, choices.hostPath, ask) == Outcome::done ? 0 : 1;

    // A `from` of 0 renumbers every line, since no line number is below 0.
    RenumberPlan plan{numbering.start, numbering.step, 0};
    if (std::optional<std::string> from = options.value("from")) {
        // Only 1 to 5 digits pass, and they are checked before stoul is called, so stoul never
        // meets a non-number and the value cannot exceed 99999. For example, "007" is taken as 7,
        // while "65530" and "-1" are refused.
        if (from->empty() || from->size() > 5 || from->find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(*from) > 65529)
            return badOptions("'--from " + *from + "' is not a number from 0 to 65529");
        plan.from = static_cast<unsigned>(std::stoul(*from));
    }
    return RunRenumber(console, files, *argument, choices.hostPath, plan, ask) == Outcome::done ? 0 : 1;
}

}  // namespace tagn
