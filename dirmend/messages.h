// Every text that DIRMEND prints where the cursor stands, as a table: CR,
// LF and NUL bytes are part of the texts. The menu and the description pages
// are screens drawn at fixed places and live with their own code.
#pragma once
#include <string_view>

#include "pc/pc.h"

namespace dirmend {

enum class Message {
    backupQuestion,
    backupRefused,
    filenamesTitle,
    continuePrompt,
    readError,
    writeError,
    fileNumberPrompt,
    invalidEntry,
    emptyEntry,
    sectorListHeading,
    chainDamaged,
    recoverHeading,
    uncoverHeading,
    hideHeading,
    activeFile,
    firstClusterInvalid,
    firstClusterInUse,
    labelOrDirectory,
    notSingleSided,
    diskChanged,
    nameInUse,
    nameInvalid,
    diskInUse,
};

std::string_view text(Message m);

// Prints the message at the cursor as a teletype writes.
void print(platform::Pc& pc, Message m);

// Prints the message, then throws away the keys typed ahead and waits for
// one key: how a selection that cannot go on ends.
void printAndWait(platform::Pc& pc, Message m);

}  // namespace dirmend
