#include "tagn/messages.h"

#include <array>
#include <cstddef>
#include <string>

namespace tagn {

namespace {

struct MessageForm {
    bool lineEndBefore;
    std::string_view text;
    bool lineEndAfter;
    std::size_t insertAt;      // where the variable part goes
    std::size_t insertLength;  // how many characters of the text it replaces
};

constexpr std::size_t none = 0;

// In the order of the Message enumeration.
constexpr std::array<MessageForm, static_cast<std::size_t>(Message::count_)> catalogue{{
    {true, "TAGN - Label Basic Translator Utility (04/83)", true, none, 0},
    {true, "Enter input file name: ", false, none, 0},
    {true, "Input file cannot be found.", true, none, 0},
    {true, "Warning: Input file extension is not .TGS.", false, none, 0},
    {true, "OK to proceed? (y/n): ", false, none, 0},
    {true, "Warning: Label(s) exceeding maximum length (16) found. Label(s) truncated.", false,
     none, 0},
    {true, "Pass 1:      labelled statement(s) found.", true, 8, 4},
    {true, "File cannot be processed, is greater than 64K bytes.", true, none, 0},
    {true, "DOS diskette directory is full. Cannot create output file.", true, none, 0},
    {true, "Diskette full, cannot write output file.", true, none, 0},
    {false, "Label  not defined - 0 substituted.", true, 6, 0},
    {true, "Pass 2:      label(s) substituted.", true, 8, 4},
    {true, "Maximum number of labels exceeded. Some labels will not be processed.", true, none,
     0},
    {true, "You do not have enough main storage to run TAGN.", true, none, 0},
    {true, "Warning: existing file xxxxxxxx.BAS will be overwritten.", false, 23, 8},
    {true, "Unexpected error reading input file.\r\nDos function 27H (AH), return code x (AL).",
     true, 73, 1},
    {true, "File cannot be processed, has more than 6552 lines.", true, 40, 4},
    // The host's own refusals and failures, each true to its cause.
    {true, "Input and output file are the same. Cannot create output file.", true, none, 0},
    {true, "File xxxxxxxx.BAS is read-only. Cannot create output file.", true, 5, 8},
    {true, "File xxxxxxxx.BAS is not a file on this diskette. Cannot create output file.", true, 5, 8},
    {true, "Diskette is write-protected. Cannot create output file.", true, none, 0},
    {true, "Error creating output file.", true, none, 0},
    {true, "Error writing output file.", true, none, 0},
}};

}  // namespace

void ShowMessage(platform::Console& console, Message message, std::string_view insert) {
    const MessageForm& form = catalogue[static_cast<std::size_t>(message)];
    std::string text(form.text);
    const bool variable = form.insertAt != none || form.insertLength != 0;
    if (variable) text.replace(form.insertAt, form.insertLength, insert);
    if (form.lineEndBefore) console.write(lineEnd);
    console.write(text);
    if (form.lineEndAfter) console.write(lineEnd);
}

}  // namespace tagn
