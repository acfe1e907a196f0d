#include "tagn/driver.h"

#include <algorithm>
#include <string>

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

// The work areas of a run, made once for the whole program.
SourceImage sourceImage;
LabelTable labelTable;

// Asks for a name until one with a name part is typed. Nothing when the
// keyboard input has ended.
std::optional<platform::FcbName> AskForName(platform::Console& console,
                                            const platform::FcbServices& files) {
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
    return std::equal(name.extension.begin(), name.extension.end(), extension.begin(),
                      extension.end());
}

}  // namespace

void RunTagn(platform::Console& console, const platform::FcbServices& files,
             std::optional<std::string_view> argument) {
    RunState state;
    ShowMessage(console, Message::banner);

    platform::FcbName name;
    if (argument) name = files.parseName(*argument).fcb;
    if (name.nameBlank()) {
        std::optional<platform::FcbName> typed = AskForName(console, files);
        if (!typed) return;
        name = *typed;
    }
    console.write(lineEnd);

    // The source image is a fixed area of the program, so the memory check
    // always passes.
    const std::string namePart(name.name.begin(), name.name.end());
    if (name.extensionBlank()) name.extension = {'T', 'G', 'S'};

    std::optional<platform::FcbFile> input = files.open(name);
    if (!input) {
        ShowMessage(console, Message::notFound);
        return;
    }
    if (input->size() >= sourceImageSize) {
        ShowMessage(console, Message::size);
        return;
    }
    if (!ExtensionIs(name, "TGS")) {
        ShowMessage(console, Message::extensionWarning);
        if (!ProceedQuestion(console)) return;
    }

    platform::FcbFile::ReadResult read = input->readBlock(sourceImage, input->size());
    if (read.code >= platform::blockRead::areaTooSmall) {
        ShowMessage(console, Message::readError, std::string(1, static_cast<char>('0' + read.code % 10)));
        if (read.records == 0) return;
    }
    // A text without an end-of-file byte ends after the last byte read. The
    // file is smaller than the image, so there is room for the byte.
    sourceImage[std::min<std::size_t>(read.records, sourceImageSize - 1)] = endOfFileByte;

    LabelPass(sourceImage, labelTable, state, console);
    input->close();
    if (CountLines(sourceImage) > maxSourceLines) {
        ShowMessage(console, Message::tooManyLines);
        return;
    }

    if (state.truncation) ShowMessage(console, Message::truncationWarning);
    if (state.confirmation && !ProceedQuestion(console)) return;
    ShowMessage(console, Message::pass1Report, CountField(state.labelCount));
    state.truncation = false;
    state.confirmation = false;

    platform::FcbName outputName = name;
    outputName.extension = {'B', 'A', 'S'};
    if (files.search(outputName)) {
        ShowMessage(console, Message::overwriteWarning, namePart);
        if (!ProceedQuestion(console)) return;
    }
    std::optional<platform::FcbFile> output = files.create(outputName);
    if (!output) {
        ShowMessage(console, Message::directoryFull);
        return;
    }

    SubstitutionPass(sourceImage, labelTable, state, *output, console);
    // A file the host could not keep whole is as full a diskette as a failed
    // write.
    if (!output->close() && !state.writeFailure) {
        ShowMessage(console, Message::diskFull);
        state.writeFailure = true;
    }

    if (state.truncation) {
        ShowMessage(console, Message::truncationWarning);
        console.write(lineEnd);
    }
    ShowMessage(console, Message::pass2Report, CountField(state.substitutionCount));
}

}  // namespace tagn
