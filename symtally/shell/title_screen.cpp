// The title sequence and the start of the companion program PLEDGE.
#include "symtally/shell/title_screen.h"

#include <array>
#include <string>

#include "symtally/shell/field_input.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

struct TitleLine {
    int row;
    const char* text;
};

// Every line is centred on its row by ShowMessage.
constexpr std::array<TitleLine, 9> titleLines{{
    {7, "Version 1.0   (C) Copyright 1984 Quillmoss Programs"},
    {9, "If you have used this program and found it of value,"},
    {10, "your contribution ($15 suggested) will be appreciated."},
    {12, "Quillmoss Programs"},
    {13, "Post Office Box 1407"},
    {14, "Tamarack Falls, Minnesota 55799"},
    {16, "Regardless of whether you make a contribution,"},
    {17, "you are encouraged to copy and share this program."},
    {20, "Write for our latest catalogue of programs for the PC"},
}};

constexpr const char* pledgeName = "PLEDGE";
constexpr char currentDrive = 'A';
constexpr char secondDrive = 'B';

std::string titlePrompt(const ProgramState& st) {
    return "Press " + st.enterKeyPicture + " to continue or space & " + st.enterKeyPicture +
           " for Maillist/Donation assistance,1,1";
}

}  // namespace

// PLEDGE replaces SYMTALLY: on success exec never comes back. Its failures
// are handled here, not by the error trap.
bool StartPledge(Symtally& s) {
    for (char drive : {currentDrive, secondDrive}) {
        const auto path = s.drives.program(drive, pledgeName);
        if (!path) continue;  // not on this drive
        if (s.pc.exec(*path) == platform::ExecResult::failed) return false;
    }
    return true;
}

void TitleSequence(Symtally& s) {
    RunService(s, service::upperCaseOn);
    s.st.notFoundText = " File not Found on Drive A B C or D";
    for (const TitleLine& line : titleLines) ShowMessage(s, std::to_string(line.row) + "," + line.text);

    for (;;) {
        AskField(s, titlePrompt(s.st));
        switch (s.st.resultCode) {
        case fieldResult::empty:
            return;
        case fieldResult::back:
            RunService(s, service::endProgram);
            return;  // not reached: EndProgram ends the program
        case fieldResult::accepted:
            if (s.st.answer != " ") {
                RunService(s, service::reportInvalid);
                break;
            }
            if (!StartPledge(s)) return;  // a start that failed otherwise: on to the options
            ShowAlert(s, "24,PLEDGE program not available on system");
            RunService(s, service::pause);
            break;
        default:  // a special key or help: the prompt again
            break;
        }
    }
}

}  // namespace symtally
