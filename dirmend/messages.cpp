/*
 * Keeps every text printed at the cursor in one constant table of Message and text pairs, and
 * prints them through the console helpers. text looks an id up in the table, print hands that text
 * to printText, and printAndWait prints it and then waits for a key, so a caller needs only the
 * id.
 */
#include "dirmend/messages.h"

#include <array>
#include <utility>

#include "dirmend/console.h"

namespace dirmend {

namespace {

using namespace std::string_view_literals;

// Texts that end a selection close with this line and a key wait.
#define RETURN_TO_MENU "\0\r\n PRESS SPACE BAR TO RETURN TO MENU."

// The sv suffix applies to the whole concatenated literal and takes its full length, so the NUL
// bytes inside, including the one RETURN_TO_MENU brings, stay in the view instead of ending it.
// The table holds one pair for each of the 23 Message values.
constexpr std::array messages{
    std::pair{Message::backupQuestion,
              "\r\n\n SELECTED FUNCTION WRITES TO DISK DIRECTORY\0\r\n HAVE YOU MADE A BACKUP OF THIS DISK? (Y/N)"sv},
    std::pair{Message::backupRefused, "\r\n\n BACKUP THE DISK BEFORE ACTIVATING THIS\0" "FUNCTION."sv},
    std::pair{Message::filenamesTitle, "   --- FILENAMES ---\r\n\n"sv},
    std::pair{Message::continuePrompt, "\r\n\n *** PRESS SPACE BAR TO CONTINUE ***"sv},
    std::pair{Message::readError, "\r\n\n DISK READ ERROR. FUNCTION ABORTED." RETURN_TO_MENU ""sv},
    std::pair{Message::writeError, "\r\n\n DISK WRITE ERROR. FUNCTION ABORTED." RETURN_TO_MENU ""sv},
    std::pair{Message::fileNumberPrompt, "\r\n\n ENTER FILE NUMBER OR 0 TO ABORT FUNCTION."sv},
    std::pair{Message::invalidEntry, "\r\n INVALID ENTRY. RE-ENTER."sv},
    std::pair{Message::emptyEntry, "\r\n\n EMPTY DIRECTORY ENTRY. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::sectorListHeading, "\r\n\n   --- LIST SECTORS ---"sv},
    // One row below the last sector field, so that even a chain cut after
    // 313 sectors keeps the whole listing in view.
    std::pair{Message::chainDamaged, "\r\n FILE CHAIN DAMAGED. LISTING ENDS HERE."sv},
    std::pair{Message::recoverHeading, "\r\n\n   --- RECOVER 1ST SECTOR OF ERASED FILE ---"sv},
    std::pair{Message::uncoverHeading, "\r\n\n   --- UNCOVER HIDDEN FILE ---"sv},
    std::pair{Message::hideHeading, "\r\n\n   --- HIDE A NORMAL FILE ---"sv},
    std::pair{Message::activeFile, "\r\n\n ACTIVE FILE SELECTED. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::firstClusterInvalid,
              "\r\n\n FILE HAS NO VALID FIRST SECTOR. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::firstClusterInUse,
              "\r\n\n FIRST SECTOR NOW BELONGS TO ANOTHER FILE. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::labelOrDirectory,
              "\r\n\n VOLUME LABEL OR SUBDIRECTORY SELECTED. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::notSingleSided,
              "\r\n\n DISK IS NOT A 160K SINGLE SIDED DISK. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::diskChanged,
              "\r\n\n DISK CHANGED SINCE IT WAS READ. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::nameInUse,
              "\r\n\n FILE NAME ALREADY IN DIRECTORY. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::nameInvalid,
              "\r\n\n FILE NAME NOT ALLOWED BY DOS. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
    std::pair{Message::diskInUse,
              "\r\n\n DISK IN USE BY ANOTHER PROGRAM. NO ACTION TAKEN." RETURN_TO_MENU ""sv},
};

#undef RETURN_TO_MENU

}  // namespace

// A linear search of the table; an id with no pair would give an empty view, so print would write
// nothing for it.
std::string_view text(Message m) {
    for (const auto& [id, words] : messages) {
        if (id == m) return words;
    }
    return {};
}

void print(platform::Pc& pc, Message m) { printText(pc, text(m)); }

// The text is written in full before the wait starts, so the message stands on screen while the
// key is awaited.
void printAndWait(platform::Pc& pc, Message m) {
    print(pc, m);
    waitForKey(pc);
}

}  // namespace dirmend
