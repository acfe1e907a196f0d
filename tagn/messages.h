// The message catalogue: every text TAGN shows, with the line ends before and
// after it.
#pragma once
#include <string_view>

#include "console/console.h"

namespace tagn {

enum class Message {
    banner,
    namePrompt,
    notFound,
    extensionWarning,
    question,
    truncationWarning,
    pass1Report,
    size,
    directoryFull,
    diskFull,
    undefinedLabel,
    pass2Report,
    tableFull,
    memory,
    overwriteWarning,
    readError,
    tooManyLines,
    sameFile,
    readOnlyOutput,
    notAFile,
    writeProtected,
    cannotCreate,
    writeError,
    count_  // the number of messages
};

// Shows a message. `insert` takes the place of the message's variable part:
// the count field of a report, the name part of the overwrite warning, the
// digit of the read error, the label field of the undefined-label message.
void ShowMessage(platform::Console& console, Message message, std::string_view insert = {});

// The console line end.
inline constexpr std::string_view lineEnd = "\r\n";

}  // namespace tagn
