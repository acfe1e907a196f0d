#include "tagn/driver.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "failure/failure_line.h"
#include "tagn/label_pass.h"
#include "tagn/label_table.h"
#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/number_forms.h"
#include "tagn/problems.h"
#include "tagn/proceed_question.h"
#include "tagn/run_state.h"
#include "tagn/source_image.h"
#include "tagn/substitution_pass.h"

namespace tagn {

namespace {

// The input area of the name prompt: 14 characters and the closing CR.
constexpr std::size_t nameAreaBytes = 15;

// The work areas of one run: the source image and the label table.
struct WorkAreas {
    SourceImage image;
    LabelTable labels;
};

// A file name as the user gave it: the text without the blanks and
// separators that the parse skips before it, its drive, or blanks after it.
std::string_view GivenName(std::string_view text, const platform::FcbParse& parse) {
    while (!text.empty() && std::string_view(":.;,=+ \t").find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    if (parse.fcb.drive != 0 && text.size() >= 2 && text[1] == ':') text.remove_prefix(2);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The name given on the command line. One that the 8 and 3 characters
// cannot hold whole names the host file of that name, never the file of
// the name cut short; so does a host path's. `dos`: the name is a DOS name
// as well.
platform::FcbName CommandLineName(const platform::FcbServices& files, std::string_view text, bool hostPath, bool& dos) {
    platform::FcbParse parse = files.parseName(text);
    const std::string_view given = GivenName(text, parse);
    dos = true;
    if (parse.wildcard || parse.fcb.nameBlank()) return parse.fcb;
    const std::string cut = platform::FcbServices::dosName(parse.fcb);
    dos = !cut.empty() && (SameIgnoringCase(cut, given) || SameIgnoringCase(cut + ".", given));
    if (!dos || hostPath) parse.fcb.hostName = given;
    return parse.fcb;
}

// Asks for a name until one with a name part is typed. Nothing when the
// keyboard input has ended.
std::optional<platform::FcbParse> AskForName(platform::Console& console, const platform::FcbServices& files,
                                             std::string& given) {
    for (;;) {
        ShowMessage(console, Message::namePrompt);
        std::optional<std::string> typed = console.readLine(nameAreaBytes);
        if (!typed) {
            console.write(lineEnd);
            return std::nullopt;
        }
        if (typed->empty()) continue;
        platform::FcbParse parse = files.parseName(*typed);
        if (parse.wildcard || parse.badDrive) continue;
        given = GivenName(*typed, parse);
        if (!parse.fcb.nameBlank()) return parse;
    }
}

// The extension of a host name: what follows its last ".", if any.
std::string_view HostExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string_view HostStem(std::string_view name) {
    const std::string_view extension = HostExtension(name);
    return extension.empty() && !name.ends_with('.') ? name : name.substr(0, name.size() - extension.size() - 1);
}

bool ExtensionIs(const platform::FcbName& name, std::string_view extension) {
    if (!name.hostName.empty()) return SameIgnoringCase(HostExtension(name.hostName), extension);
    return std::equal(name.extension.begin(), name.extension.end(), extension.begin(), extension.end());
}

// Whether a text of `length` bytes holds anything after its end-of-file
// byte at `mark` but more end-of-file bytes, zero bytes and blank lines,
// which editors leave as padding.
bool TextAfterMark(const SourceImage& image, std::size_t mark, std::size_t length) {
    for (std::size_t i = mark + 1; i < length; ++i)
        if (std::string_view("\x1a\0 \t\r\n", 6).find(static_cast<char>(image[i])) == std::string_view::npos)
            return true;
    return false;
}

// The line of the file, from 1, that holds the byte at `offset`.
std::size_t FileLineAt(const SourceImage& image, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (image[i] == '\n' || (image[i] == '\r' && (i + 1 >= offset || image[i + 1] != '\n'))) ++line;
    return line;
}

// The message of a file that could not be made or kept, true to its cause.
// `written`: the fault came while writing, after the file was made.
Message MessageFor(platform::FileFault fault, bool written) {
    switch (fault) {
    case platform::FileFault::full:
        return written ? Message::diskFull : Message::directoryFull;
    case platform::FileFault::writeProtected:
        return Message::writeProtected;
    case platform::FileFault::sameFile:
        return Message::sameFile;
    case platform::FileFault::readOnly:
        return Message::readOnlyOutput;
    case platform::FileFault::notAFile:
        return Message::notAFile;
    default:
        return written ? Message::writeError : Message::cannotCreate;
    }
}

// A host failure: its message on the console, and the host's reason on the
// error stream, "tagn: FILE: reason".
void ShowFault(platform::Console& console, platform::FileFault fault, bool written, const std::string& namePart,
               const std::string& hostName, const std::string& reason) {
    ShowMessage(console, MessageFor(fault, written), namePart);
    console.report(platform::failureLine(hostName, reason));
}

}  // namespace

Outcome RunTagn(platform::Console& console, const platform::FcbServices& files,
                std::optional<std::string_view> argument, const Choices& choices) {
    RunState state;
    const Numbering numbering = choices.numbering;
    state.numbering = numbering;
    ShowMessage(console, Message::banner);

    // Every end before the output is made leaves one line on the error
    // stream, "tagn: FILE: reason", FILE as the user gave it. An answer the
    // user saw on the terminal is not repeated there.
    auto fail = [&console](const std::string& what, const std::string& reason, bool shownOnConsole = false) {
        console.report(platform::failureLine(what, reason), shownOnConsole);
        return Outcome::failed;
    };

    platform::FcbName name;
    std::string given;
    bool dosName = true;
    if (argument) {
        name = CommandLineName(files, *argument, choices.hostPath, dosName);
        given = GivenName(*argument, files.parseName(*argument));
    }
    if (name.nameBlank()) {
        std::optional<platform::FcbParse> typed = AskForName(console, files, given);
        if (!typed) {
            console.report(platform::failureLine("no input file name", "the input ended"), true);
            return Outcome::failed;
        }
        name = typed->fcb;
    }
    console.write(lineEnd);

    std::unique_ptr<WorkAreas> work(new (std::nothrow) WorkAreas);
    if (!work) {
        ShowMessage(console, Message::memory);
        return fail("memory", "not enough for the work areas of the run");
    }
    SourceImage& image = work->image;
    // The name part of the messages: 8 characters, blanks included, for a
    // DOS name; the stem of a host name.
    std::string namePart(name.name.begin(), name.name.end());
    platform::FcbName outputName = name;
    outputName.extension = {'B', 'A', 'S'};
    if (!name.hostName.empty()) {
        const std::string stem(HostStem(name.hostName));
        if (!dosName) namePart = stem;
        if (HostExtension(name.hostName).empty()) name.hostName = stem + ".TGS";
        outputName.hostName = stem + ".BAS";
        given = files.shownName(name.drive, name.hostName);
    } else {
        if (name.extensionBlank()) {
            name.extension = {'T', 'G', 'S'};
            if (!given.ends_with('.')) given += '.';
            given += "TGS";
        }
        given = files.shownName(name.drive, given);
    }

    std::string openFailure;
    std::optional<platform::FcbFile> input = files.open(name, &openFailure);
    if (!input) {
        ShowMessage(console, Message::notFound);
        return fail(given, openFailure);
    }
    state.sourceName = input->hostName();
    const platform::FileIdentity inputIdentity = input->identity();
    // A program is never translated over itself: nothing is asked or read.
    if (platform::FcbCreate check = files.checkCreate(outputName, inputIdentity);
        check.fault == platform::FileFault::sameFile) {
        ShowFault(console, check.fault, false, namePart, check.hostName, check.reason);
        return Outcome::failed;
    }
    if (input->size() >= sourceImageSize) {
        ShowMessage(console, Message::size);
        return fail(state.sourceName, std::to_string(input->size()) + " bytes, more than the " +
                                          std::to_string(sourceImageSize - 1) + " that TAGN can load");
    }
    if (!ExtensionIs(name, "TGS")) {
        ShowMessage(console, Message::extensionWarning);
        if (Answer answer = ProceedQuestion(console); answer != Answer::yes)
            return fail(state.sourceName,
                        answer == Answer::no ? "not translated: its extension is not .TGS and the answer was no"
                                             : "not translated: its extension is not .TGS and the input ended "
                                               "before an answer",
                        true);
    }

    platform::FcbFile::ReadResult read = input->readBlock(image, input->size());
    if (read.code >= platform::blockRead::areaTooSmall) {
        ShowMessage(console, Message::readError, std::string(1, static_cast<char>('0' + read.code % 10)));
        if (!input->failure().empty()) console.report(platform::failureLine(state.sourceName, input->failure()));
        if (read.records == 0) return Outcome::failed;
        ++state.problems;  // the output holds only part of the program
    }
    std::size_t length = read.records;
    // A UTF-8 byte-order mark that an editor put first is not part of the
    // program.
    if (length >= 3 && image[0] == 0xEF && image[1] == 0xBB && image[2] == 0xBF) {
        std::copy(image.begin() + 3, image.begin() + static_cast<std::ptrdiff_t>(length), image.begin());
        length -= 3;
    }
    // A text without an end-of-file byte ends after the last byte read. The
    // file is smaller than the image, so there is room for the byte.
    image[std::min<std::size_t>(length, sourceImageSize - 1)] = endOfFileByte;
    // The text ends at its first end-of-file byte; text after it, as of two
    // files joined into one, is not translated, and that is said.
    const std::size_t mark =
        static_cast<std::size_t>(std::find(image.begin(), image.end(), endOfFileByte) - image.begin());
    const bool textAfterMark = TextAfterMark(image, mark, length);

    LabelPass(image, work->labels, state, console);
    input->close();
    const std::size_t maxLines = numbering.maxLines();
    if (state.lineCount > maxLines) {
        ShowMessage(console, Message::tooManyLines, std::to_string(maxLines));
        return fail(state.sourceName, std::to_string(state.lineCount) + " lines, more than the " +
                                          std::to_string(maxLines) + " that --start " +
                                          std::to_string(numbering.start) + " --step " +
                                          std::to_string(numbering.step) + " can number up to line " +
                                          std::to_string(Numbering::lastLineNumber));
    }

    if (state.truncation) ShowMessage(console, Message::truncationWarning);
    if (state.confirmation) {
        if (Answer answer = ProceedQuestion(console); answer != Answer::yes)
            return fail(state.sourceName,
                        std::string("not translated: labels were cut or not entered, and ") +
                            (answer == Answer::no ? "the answer was no" : "the input ended before an answer"),
                        true);
    }
    ShowMessage(console, Message::pass1Report, CountField(state.labelCount));
    state.truncation = false;
    state.confirmation = false;

    // A name that no output may take, or a folder that takes no file, is
    // refused before the question.
    platform::FcbCreate check = files.checkCreate(outputName, inputIdentity);
    if (check.fault != platform::FileFault::none) {
        ShowFault(console, check.fault, false, namePart, check.hostName, check.reason);
        return Outcome::failed;
    }
    if (files.search(outputName)) {
        ShowMessage(console, Message::overwriteWarning, namePart);
        Answer answer = Answer::yes;
        if (choices.overwrite == Overwrite::yes) {
            ShowMessage(console, Message::question);
            console.write("y");
            console.write(lineEnd);
        } else {
            answer = ProceedQuestion(console);
        }
        if (answer != Answer::yes)
            return fail(check.hostName,
                        answer == Answer::no ? "left as it was: the answer was no"
                                             : "left as it was: the input ended before an answer (--yes answers yes)",
                        true);
    }
    platform::FcbCreate created = files.create(outputName, inputIdentity);
    if (!created.file) {
        ShowFault(console, created.fault, false, namePart, created.hostName, created.reason);
        return Outcome::failed;
    }
    platform::FcbFile& output = *created.file;

    const std::string writeFailure = SubstitutionPass(image, work->labels, state, output, console);
    // A file the host could not keep whole is as full a diskette as a failed
    // write, or whatever else the host says.
    std::string hostReason;
    if (state.writeFailure) {
        hostReason = writeFailure;
        output.close();
    } else if (!output.close()) {
        ShowMessage(console, MessageFor(output.fault(), true), namePart);
        state.writeFailure = true;
        hostReason = output.failure();
    }

    if (state.truncation) {
        ShowMessage(console, Message::truncationWarning);
        console.write(lineEnd);
    }
    ShowMessage(console, Message::pass2Report, CountField(state.substitutionCount));
    if (textAfterMark)
        ReportProblem(console, state, FileLineAt(image, mark), "text after the end-of-file mark is ignored",
                      Problem::fault);
    if (state.writeFailure) {
        console.report(platform::failureLine(created.hostName, hostReason));
        return Outcome::failed;
    }
    return state.problems == 0 ? Outcome::done : Outcome::failed;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        return upper(x) == upper(y);
    });
}

}  // namespace tagn
