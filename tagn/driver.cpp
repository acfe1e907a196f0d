#include "tagn/driver.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "platform/failure_line.h"
#include "tagn/label_pass.h"
#include "tagn/label_table.h"
#include "tagn/line_reader.h"
#include "tagn/messages.h"
#include "tagn/number_forms.h"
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

// Asks for a name until one with a name part is typed. Nothing when the
// keyboard input has ended.
std::optional<platform::FcbName> AskForName(platform::Console& console, const platform::FcbServices& files) {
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
        if (!parse.fcb.nameBlank()) return parse.fcb;
    }
}

bool ExtensionIs(const platform::FcbName& name, std::string_view extension) {
    return std::equal(name.extension.begin(), name.extension.end(), extension.begin(), extension.end());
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
                std::optional<std::string_view> argument, Numbering numbering) {
    RunState state;
    state.numbering = numbering;
    ShowMessage(console, Message::banner);

    platform::FcbName name;
    if (argument) name = files.parseName(*argument).fcb;
    if (name.nameBlank()) {
        std::optional<platform::FcbName> typed = AskForName(console, files);
        if (!typed) return Outcome::failed;
        name = *typed;
    }
    console.write(lineEnd);

    std::unique_ptr<WorkAreas> work(new (std::nothrow) WorkAreas);
    if (!work) {
        ShowMessage(console, Message::memory);
        return Outcome::failed;
    }
    SourceImage& image = work->image;
    const std::string namePart(name.name.begin(), name.name.end());
    if (name.extensionBlank()) name.extension = {'T', 'G', 'S'};

    std::optional<platform::FcbFile> input = files.open(name);
    if (!input) {
        ShowMessage(console, Message::notFound);
        return Outcome::failed;
    }
    state.sourceName = input->hostName();
    const platform::FileIdentity inputIdentity = input->identity();
    platform::FcbName outputName = name;
    outputName.extension = {'B', 'A', 'S'};
    // A program is never translated over itself: nothing is asked or read.
    if (platform::FcbCreate check = files.checkCreate(outputName, inputIdentity);
        check.fault == platform::FileFault::sameFile) {
        ShowFault(console, check.fault, false, namePart, check.hostName, check.reason);
        return Outcome::failed;
    }
    if (input->size() >= sourceImageSize) {
        ShowMessage(console, Message::size);
        return Outcome::failed;
    }
    if (!ExtensionIs(name, "TGS")) {
        ShowMessage(console, Message::extensionWarning);
        if (!ProceedQuestion(console)) return Outcome::failed;
    }

    platform::FcbFile::ReadResult read = input->readBlock(image, input->size());
    if (read.code >= platform::blockRead::areaTooSmall) {
        ShowMessage(console, Message::readError, std::string(1, static_cast<char>('0' + read.code % 10)));
        if (!input->failure().empty()) console.report(platform::failureLine(state.sourceName, input->failure()));
        if (read.records == 0) return Outcome::failed;
        ++state.problems;  // the output holds only part of the program
    }
    // A text without an end-of-file byte ends after the last byte read. The
    // file is smaller than the image, so there is room for the byte.
    image[std::min<std::size_t>(read.records, sourceImageSize - 1)] = endOfFileByte;

    LabelPass(image, work->labels, state, console);
    input->close();
    const std::size_t maxLines = numbering.maxLines();
    if (state.lineCount > maxLines) {
        ShowMessage(console, Message::tooManyLines, std::to_string(maxLines));
        return Outcome::failed;
    }

    if (state.truncation) ShowMessage(console, Message::truncationWarning);
    if (state.confirmation && !ProceedQuestion(console)) return Outcome::failed;
    ShowMessage(console, Message::pass1Report, CountField(state.labelCount));
    state.truncation = false;
    state.confirmation = false;

    // A name that no output may take is refused before the question.
    if (platform::FcbCreate check = files.checkCreate(outputName, inputIdentity);
        check.fault != platform::FileFault::none) {
        ShowFault(console, check.fault, false, namePart, check.hostName, check.reason);
        return Outcome::failed;
    }
    if (files.search(outputName)) {
        ShowMessage(console, Message::overwriteWarning, namePart);
        if (!ProceedQuestion(console)) return Outcome::failed;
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
    if (state.writeFailure) {
        console.report(platform::failureLine(created.hostName, hostReason));
        return Outcome::failed;
    }
    return state.problems == 0 ? Outcome::done : Outcome::failed;
}

}  // namespace tagn
