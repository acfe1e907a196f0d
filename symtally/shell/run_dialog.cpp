// The run dialog. Its states: the drive question, then for entry n the name,
// the beginning line and the ending line, then the name of entry n + 1.
// Back leads one field back each time: from the ending line to the beginning
// line, from the beginning line to the name, from the name of entry n to the
// name of entry n - 1 (emptied), from the name of entry 1 to the drive
// question, and from the drive question out of the program.
#include "symtally/shell/run_dialog.h"

#include <string>

#include "symtally/shell/field_input.h"
#include "symtally/engine/numbers.h"
#include "symtally/shell/run_list.h"
#include "symtally/shell/run_sequence.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

constexpr const char* changeHint = "24,Press ESC to change ...";

enum class EntryStep { drive, name, beginningLine, endingLine, listComplete };

// Returns the drive prefix ("A:" to "D:") of the programs; back ends the
// program.
std::string askDrive(Symtally& s) {
    for (;;) {
        AskField(s, "Enter Address of Drive containing Programs (A; B; etc.),1,1");
        switch (s.st.resultCode) {
        case fieldResult::back:
            RunService(s, service::endProgram);
            break;
        case fieldResult::accepted:
            if (s.st.answer < "A" || s.st.answer > "D") {
                RunService(s, service::reportInvalid);
                break;
            }
            return s.st.answer + ":";
        default:
            break;
        }
    }
}

}  // namespace

void RunDialog(Symtally& s) {
    RunList runList{};
    std::string programDrive;
    int currentEntry = 1;
    ProgramState& st = s.st;

    EntryStep step = EntryStep::drive;
    while (step != EntryStep::listComplete) {
        RunEntry& entry = runList[static_cast<std::size_t>(currentEntry)];
        switch (step) {
        case EntryStep::drive:
            programDrive = askDrive(s);
            step = EntryStep::name;
            break;

        case EntryStep::name:
            AskField(s, "Enter Source Program Name No." + textOfNumber(currentEntry) + " - to End; Press " +
                            st.enterKeyPicture + ",12,1");
            if (st.resultCode == fieldResult::accepted) {
                std::string name = st.answer;
                if (name.find('.') == std::string::npos) name += st.optExtension;
                entry.name = name;
                ShowMessage(s, changeHint);
                ShowEntryDisplay(s, runList, currentEntry);
                step = EntryStep::beginningLine;
            } else if (st.resultCode == fieldResult::back) {
                if (currentEntry == 1) {
                    entry = RunEntry{};
                    step = EntryStep::drive;
                } else {
                    --currentEntry;
                    runList[static_cast<std::size_t>(currentEntry)] = RunEntry{};
                    ShowEntryDisplay(s, runList, currentEntry);
                }
            } else if (st.resultCode == fieldResult::empty) {
                step = EntryStep::listComplete;
            }
            break;

        case EntryStep::beginningLine:
            st.presetAnswer = st.optFirstLine;
            AskField(s, "Enter Beginning Line No.,5,2");
            if (st.resultCode == fieldResult::accepted) {
                entry.beginningLineText = lineText(st.answer);
                ShowEntryDisplay(s, runList, currentEntry);
                ShowMessage(s, changeHint);
                step = EntryStep::endingLine;
            } else if (st.resultCode == fieldResult::back) {
                entry.name.clear();
                ShowEntryDisplay(s, runList, currentEntry);
                step = EntryStep::name;
            }
            break;

        case EntryStep::endingLine:
            st.presetAnswer = st.optLastLine;
            AskField(s, "Enter Ending Line No.,5,2");
            if (st.resultCode == fieldResult::accepted) {
                entry.endingLineText = lineText(st.answer);
                ShowEntryDisplay(s, runList, currentEntry);
                ClearRowsFrom(s, 24);
                ++currentEntry;
                step = currentEntry > maxEntries ? EntryStep::listComplete : EntryStep::name;
            } else if (st.resultCode == fieldResult::back) {
                entry.beginningLineText.clear();
                ShowEntryDisplay(s, runList, currentEntry);
                step = EntryStep::beginningLine;
            }
            break;

        case EntryStep::listComplete:
            break;
        }
    }

    // The end of the list.
    if (currentEntry == 1) RunService(s, service::endProgram);
    runList[static_cast<std::size_t>(currentEntry)].name = endOfListMarker;
    ClearRowsFrom(s, 23);
    RunSequence(s, runList, programDrive);
}

}  // namespace symtally
