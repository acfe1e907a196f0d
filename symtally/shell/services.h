// The numbered screen services of SYMTALLY and the two unnumbered routines
// that printing uses. A caller puts the arguments into the program-wide
// state, sets `serviceNumber` and calls `ServiceDispatcher`.
#pragma once
#include "symtally/shell/symtally.h"

namespace symtally {

// Service numbers; numbers without a service do nothing.
namespace service {
inline constexpr int fieldInput = 1;
inline constexpr int clearOptionList = 3;
inline constexpr int showOptionList = 4;
inline constexpr int updateOption = 5;
inline constexpr int drawHeader = 6;
inline constexpr int checkYesNo = 9;
inline constexpr int checkRange = 10;
inline constexpr int clearRows = 11;
inline constexpr int errorTone = 12;
inline constexpr int upperCaseOn = 13;
inline constexpr int upperCaseOff = 14;
inline constexpr int endProgram = 15;
inline constexpr int showMessage = 16;
inline constexpr int showAlert = 17;
inline constexpr int reportInvalid = 20;
inline constexpr int reportNotInteger = 21;
inline constexpr int reportNotNumeric = 22;
inline constexpr int firstListItem = 27;
inline constexpr int nextListItem = 28;
inline constexpr int pause = 29;
}  // namespace service

// Hides the cursor and runs the service numbered `serviceNumber`.
void ServiceDispatcher(Symtally& s);

// Sets `serviceNumber` and runs the dispatcher: the way every caller reaches
// a service.
void RunService(Symtally& s, int number);

// Shorthands for the callers that only show a text: they set `serviceText`
// and run the service.
void ShowMessage(Symtally& s, const std::string& rowAndText);
void ShowAlert(Symtally& s, const std::string& rowAndText);
void ClearRowsFrom(Symtally& s, int row);

// The services themselves (each also reachable by its number).
void FieldInput(Symtally& s);  // service 1, in field_input.cpp
void ClearOptionList(Symtally& s);
void ShowOptionList(Symtally& s);
void UpdateOption(Symtally& s);
void DrawHeader(Symtally& s);
void CheckYesNo(Symtally& s);
void CheckRange(Symtally& s);
void ClearRows(Symtally& s);
void ErrorTone(Symtally& s);
void UpperCaseOn(Symtally& s);
void UpperCaseOff(Symtally& s);
[[noreturn]] void EndProgram(Symtally& s);
void ShowMessageService(Symtally& s);
void ShowAlertService(Symtally& s);
void ReportInvalid(Symtally& s);
void ReportNotInteger(Symtally& s);
void ReportNotNumeric(Symtally& s);
void FirstListItem(Symtally& s);
void NextListItem(Symtally& s);
void Pause(Symtally& s);

// `formFeedText` and a line end on the printer; a printer time-out skips the
// rest of it.
void FormFeed(Symtally& s);
// If a key is waiting, it is read and the program stops at once.
void KeyStop(Symtally& s);

// Screen writing in SYMTALLY's own terms: rows and columns from 1.
void MoveCursor(Symtally& s, int row, int col);
void Print(Symtally& s, const std::string& text);  // at the cursor, moving it on

}  // namespace symtally
