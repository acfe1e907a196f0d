// The numbered screen services of SYMTALLY and the dispatcher that selects
// them by number.
#include "symtally/shell/services.h"

#include <string>

#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

// Code page 437 characters of the header frame and the End Program box.
constexpr char fullBlock = '\xDB';
constexpr char leftHalf = '\xDD';
constexpr char rightHalf = '\xDE';
constexpr char dTopLeft = '\xC9', dTopRight = '\xBB', dBottomLeft = '\xC8', dBottomRight = '\xBC';
constexpr char dHorizontal = '\xCD', dVertical = '\xBA';
constexpr char sTopLeft = '\xDA', sTopRight = '\xBF', sBottomLeft = '\xC0', sBottomRight = '\xD9';
constexpr char sHorizontal = '\xC4', sVertical = '\xB3';

constexpr std::uint8_t reverseVideo = 0x78;  // foreground 8 on background 7

using ServiceRoutine = void (*)(Symtally&);

// Entries for services 1 and 15, with the ServiceRoutine signature the table holds.
void FieldInputService(Symtally& s) { FieldInput(s); }
void EndProgramService(Symtally& s) { EndProgram(s); }

// The service table: index = service number; empty slots do nothing.
constexpr ServiceRoutine serviceTable[30] = {
    nullptr,            // 0
    FieldInputService,  // 1
    nullptr,            // 2
    ClearOptionList,    // 3
    ShowOptionList,     // 4
    UpdateOption,       // 5
    DrawHeader,         // 6
    nullptr,            // 7
    nullptr,            // 8
    CheckYesNo,         // 9
    CheckRange,         // 10
    ClearRows,          // 11
    ErrorTone,          // 12
    UpperCaseOn,        // 13
    UpperCaseOff,       // 14
    EndProgramService,  // 15
    ShowMessageService, // 16
    ShowAlertService,   // 17
    nullptr,            // 18
    nullptr,            // 19
    ReportInvalid,      // 20
    ReportNotInteger,   // 21
    ReportNotNumeric,   // 22
    nullptr,            // 23
    nullptr,            // 24
    nullptr,            // 25
    nullptr,            // 26
    FirstListItem,      // 27
    NextListItem,       // 28
    Pause,              // 29
};

// I: the indent by which the option list is centred.
int listIndent(const Symtally& s) { return static_cast<int>(roundHalfAway((78 - s.st.listWidth) * 0.5)); }

// Blanks columns `from` to `to` (from 1) of `row` and leaves the cursor
// just after them.
void blankColumns(Symtally& s, int row, int from, int to) {
    // Columns are clamped to 1..80, and an empty range does nothing. For example, from 5 to 10
    // blanks screen columns 4..9 (from 0) and leaves the cursor on column 11. Blanking up to
    // column 80 leaves it on column 80.
    if (from < 1) from = 1;
    if (to > 80) to = 80;
    if (from > to) return;
    s.pc.screen.blank(row - 1, from - 1, to - 1);
    MoveCursor(s, row, to < 80 ? to + 1 : 80);
}

// Writes `text` on `row` so that it ends in column `lastCol`; a text that
// would begin left of column 1 loses its first characters.
void writeEndingAt(Symtally& s, int row, int lastCol, const std::string& text) {
    // For example, lastCol 70 with a 5-character text starts at column 66. A 10-character text
    // ending at column 5 gives first = -4, so its first 5 characters are dropped and the rest
    // starts at column 1.
    int first = lastCol - static_cast<int>(text.size()) + 1;
    std::string shown = text;
    if (first < 1) {
        shown.erase(0, static_cast<std::size_t>(1 - first));
        first = 1;
    }
    MoveCursor(s, row, first);
    Print(s, shown);
}

// serviceText is "row,text". FirstListItem takes the row and points listPos after the first comma,
// so the message is the rest, commas included. For example, "7,Cross Reference Options" has 23
// characters of text and column round(28.5) = 29. Columns 1..28 and 52..78 are blanked around the
// text, and only the text itself takes the alert attribute.
void ShowRowMessage(Symtally& s, bool alert) {
    RunService(s, service::firstListItem);
    const std::string& text = s.st.serviceText;
    std::string message =
        static_cast<std::size_t>(s.st.listPos) < text.size() ? text.substr(static_cast<std::size_t>(s.st.listPos)) : "";
    s.st.listItem = message;
    long row = roundHalfAway(numberOfText(s.st.firstItem));
    // clearFromRow takes the row even when the row is off the screen, clamped to the int16 range.
    s.st.clearFromRow = static_cast<std::int16_t>(row < -32768 ? -32768 : row > 32767 ? 32767 : row);
    if (row < 1 || row > 25) return;  // no such row: nothing to show

    auto& screen = s.pc.screen;
    MoveCursor(s, static_cast<int>(row), 1);
    screen.showCursor(false);
    int column = static_cast<int>(roundHalfAway((80 - static_cast<double>(message.size())) * 0.5));
    if (column < 1) column = 1;
    // From `column`, 81 - column characters fit on an 80-column row.
    if (message.size() > static_cast<std::size_t>(81 - column)) message.resize(static_cast<std::size_t>(81 - column));
    blankColumns(s, static_cast<int>(row), 1, column - 1);
    MoveCursor(s, static_cast<int>(row), column);
    if (alert) screen.setAttribute(reverseVideo);
    for (char c : message) screen.put(static_cast<std::uint8_t>(c));
    screen.setAttribute(platform::TextScreen::normal);
    int after = column + static_cast<int>(message.size());
    blankColumns(s, static_cast<int>(row), after, 78);
}

// Shows the answer followed by the phrase on row 24 as an alert. It then sounds the tone, pauses
// and blanks row 24 again.
void Report(Symtally& s, const char* what) {
    s.st.serviceText = "24," + s.st.answer + what;
    RunService(s, service::showAlert);
    RunService(s, service::errorTone);
    RunService(s, service::pause);
    s.st.clearFromRow = 24;
    RunService(s, service::clearRows);
}

}  // namespace

// The cursor is hidden on every call, even when the number is out of range or the slot is empty
// and nothing else happens.
void ServiceDispatcher(Symtally& s) {
    s.pc.screen.showCursor(false);
    int number = s.st.serviceNumber;
    if (number < 0 || number >= static_cast<int>(std::size(serviceTable))) return;
    if (ServiceRoutine routine = serviceTable[number]) routine(s);
}

// Services that call other services overwrite serviceNumber, so afterwards it holds the last
// number run, not necessarily this one.
void RunService(Symtally& s, int number) {
    s.st.serviceNumber = static_cast<std::int16_t>(number);
    ServiceDispatcher(s);
}

void ShowMessage(Symtally& s, const std::string& rowAndText) {
    s.st.serviceText = rowAndText;
    RunService(s, service::showMessage);
}

void ShowAlert(Symtally& s, const std::string& rowAndText) {
    s.st.serviceText = rowAndText;
    RunService(s, service::showAlert);
}

void ClearRowsFrom(Symtally& s, int row) {
    s.st.clearFromRow = static_cast<std::int16_t>(row);
    RunService(s, service::clearRows);
}

// Rows and columns given from 1 become the screen's 0-based ones.
void MoveCursor(Symtally& s, int row, int col) { s.pc.screen.moveCursor(row - 1, col - 1); }

void Print(Symtally& s, const std::string& text) { s.pc.screen.write(text); }

// Slot 0 of optionText is left alone; options are numbered from 1.
void ClearOptionList(Symtally& s) {
    for (int j = 1; j <= 15; ++j) s.st.optionText[j].clear();
}

// serviceText holds pairs of name and width, one row per pair from listTop, until the text runs
// out. An empty value shows as a bracketed row of width dots. The value is padded so it ends in
// column 77 - I. For example, listWidth 44 gives I = 17, and a one-character value sits in column
// 60.
void ShowOptionList(Symtally& s) {
    auto& st = s.st;
    const int indent = listIndent(s);
    MoveCursor(s, st.listTop, 1);
    st.listEnd = 0;
    for (int j = 1; j <= 15; ++j) {
        std::string shown = st.optionText[j];
        if (st.listEnd >= static_cast<int>(st.serviceText.size())) return;
        st.listPos = st.listEnd;
        RunService(s, service::nextListItem);
        std::string name = st.listItem;
        st.listPos = st.listEnd;
        RunService(s, service::nextListItem);
        long width = roundHalfAway(numberOfText(st.listItem));
        if (width < 0) width = 0;
        if (width > 78) width = 78;
        st.optionWidth[j] = static_cast<std::int16_t>(width);
        if (shown.empty()) shown = "[" + std::string(static_cast<std::size_t>(width), '.') + "]";

        std::string line(static_cast<std::size_t>(indent), ' ');
        // The extra blank lines single-digit numbers up with two-digit ones.
        if (j < 10) line += ' ';
        line += textOfNumber(j) + ". " + name;
        int valueStart = 78 - indent - static_cast<int>(shown.size());  // so it ends in 77 - I
        if (static_cast<int>(line.size()) < valueStart - 1) line.resize(static_cast<std::size_t>(valueStart - 1), ' ');
        line += shown;
        if (line.size() > 80) line.resize(80);
        // Each row is written from column 1 of the cursor's row, and newLine then moves down for
        // the next pair.
        int row = s.pc.screen.cursorRow() + 1;
        MoveCursor(s, row, 1);
        Print(s, line);
        MoveCursor(s, row, 1);
        s.pc.screen.newLine();
    }
}

// The bracketed placeholder is width + 2 characters ending at 77 - I, so it starts at 76 - I -
// width. For example, I = 17 and width 4 blank columns 55..78. The new value is written ending at
// column 60 and everything right of it is blanked.
void UpdateOption(Symtally& s) {
    auto& st = s.st;
    int j = st.optionIndex;
    if (j < 1 || j > 15) return;
    const int indent = listIndent(s);
    const int row = st.listTop + j - 1;
    if (row < 1 || row > 25) return;
    blankColumns(s, row, 76 - indent - st.optionWidth[j], 78);
    st.optionText[j] = st.answer;
    writeEndingAt(s, row, 77 - indent, st.answer);
    blankColumns(s, row, 78 - indent, 78);
}

// Five rows of 79 characters are drawn. The title is placed from column round(41 - length/2):
// "Cross Reference" (15 characters) gives 33.5, rounded to 34. Title characters outside columns
// 6..74 are dropped.
void DrawHeader(Symtally& s) {
    auto& screen = s.pc.screen;
    auto frameRow = [](char corner1, char corner2) {
        std::string row(3, fullBlock);
        row += leftHalf;
        row += corner1;
        row += std::string(69, dHorizontal);
        row += corner2;
        row += rightHalf;
        row += std::string(3, fullBlock);
        return row;
    };
    std::string titleRow(3, fullBlock);
    titleRow += leftHalf;
    titleRow += dVertical;
    int titleColumn = static_cast<int>(roundHalfAway(41 - static_cast<double>(s.st.programTitle.size()) * 0.5));
    std::string inner(69, ' ');  // columns 6 to 74
    for (std::size_t i = 0; i < s.st.programTitle.size(); ++i) {
        long at = titleColumn - 6 + static_cast<long>(i);
        if (at >= 0 && at < 69) inner[static_cast<std::size_t>(at)] = s.st.programTitle[i];
    }
    titleRow += inner;
    titleRow += dVertical;
    titleRow += rightHalf;
    titleRow += std::string(3, fullBlock);

    const std::string rows[5] = {std::string(79, fullBlock), frameRow(dTopLeft, dTopRight), titleRow,
                                 frameRow(dBottomLeft, dBottomRight), std::string(79, fullBlock)};
    // After each row the cursor goes back to column 1 of that row before newLine, so every row
    // starts on a fresh line.
    for (const auto& row : rows) {
        int at = screen.cursorRow();
        Print(s, row);
        screen.moveCursor(at, 0);
        screen.newLine();
    }
    screen.newLine();  // row 6 stays empty
}

void CheckYesNo(Symtally& s) {
    const std::string& a = s.st.answer;
    // 1 is Y, 2 is N (either case), 3 is anything else.
    s.st.checkResult = (a == "Y" || a == "y") ? 1 : (a == "N" || a == "n") ? 2 : 3;
}

// 1 is in range, 2 below, 3 above; 3 wins when rangeLow exceeds rangeHigh. Code 4 overrides all of
// them when lastKeyCode is nonzero and resultCode exceeds 3.
void CheckRange(Symtally& s) {
    auto& st = s.st;
    st.checkResult = 1;
    if (st.rangeLow > st.answerValue) st.checkResult = 2;
    if (st.rangeHigh < st.answerValue) st.checkResult = 3;
    if (st.lastKeyCode != 0 && st.resultCode > 3) st.checkResult = 4;
}

// Rows from clearFromRow (at least 1) through 24 are blanked in columns 1..79; row 25 is never
// touched. Setting clearFromRow to 25 makes a repeated call do nothing until a row is set again.
void ClearRows(Symtally& s) {
    auto& st = s.st;
    if (st.clearFromRow > 24) return;
    for (int row = st.clearFromRow < 1 ? 1 : st.clearFromRow; row <= 24; ++row) blankColumns(s, row, 1, 79);
    st.clearFromRow = 25;
}

void ErrorTone(Symtally& s) { s.pc.tone(50, 3); }

void UpperCaseOn(Symtally& s) { s.st.upperCaseMode = true; }

void UpperCaseOff(Symtally& s) { s.st.upperCaseMode = false; }

// Clears the screen, redraws the header and draws a 19-character box in columns 32..50 on rows
// 10..12. It then pauses and exits, so it never returns.
void EndProgram(Symtally& s) {
    auto& screen = s.pc.screen;
    screen.clear();
    RunService(s, service::drawHeader);
    screen.showCursor(false);
    const std::string line(17, sHorizontal);
    MoveCursor(s, 10, 32);
    Print(s, sTopLeft + line + sTopRight);
    MoveCursor(s, 11, 32);
    Print(s, sVertical + std::string("   End Program   ") + sVertical);
    MoveCursor(s, 12, 32);
    Print(s, sBottomLeft + line + sBottomRight);
    MoveCursor(s, 21, 1);
    screen.showCursor(false);
    RunService(s, service::pause);
    s.pc.exit(0);
}

void ShowMessageService(Symtally& s) { ShowRowMessage(s, false); }

void ShowAlertService(Symtally& s) { ShowRowMessage(s, true); }

void ReportInvalid(Symtally& s) { Report(s, " Is Invalid"); }

void ReportNotInteger(Symtally& s) { Report(s, " Is Not an Integer Number"); }

void ReportNotNumeric(Symtally& s) { Report(s, " Is Not Numeric"); }

// For "24,Press ESC", firstItem is "24" and listPos is 3. Without a comma, listPos lands one past
// the end, so ShowRowMessage gets an empty message.
void FirstListItem(Symtally& s) {
    auto& st = s.st;
    std::size_t comma = st.serviceText.find(',');
    if (comma == std::string::npos) comma = st.serviceText.size();  // the whole text is the item
    st.listPos = static_cast<std::int16_t>(comma + 1);
    st.firstItem = st.serviceText.substr(0, comma);
}

// listEnd points past the comma, or equals the text size at the last item, which is what
// ShowOptionList's end test compares against. For example, from position 0 of the option list text
// the item is "Program Name Extension" and listEnd is 23.
void NextListItem(Symtally& s) {
    auto& st = s.st;
    const std::string& text = st.serviceText;
    std::size_t from = st.listPos < 0 ? 0 : static_cast<std::size_t>(st.listPos);
    if (from > text.size()) from = text.size();
    std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();  // the rest is the last item
    st.listEnd = static_cast<std::int16_t>(comma + 1);
    if (comma == text.size()) st.listEnd = static_cast<std::int16_t>(text.size());
    st.listItem = text.substr(from, comma - from);
}

// The time is read as "hh:mm:ss". The wait lasts until the seconds exceed the start plus 2: at
// 12:00:30 it idles until the seconds read 33. From 57 seconds on, the PC's clock is set back to
// hh:mm:00 and the wait runs until 03, so the seconds never need to pass 59.
void Pause(Symtally& s) {
    auto& clock = s.pc.clock;
    auto secondsOf = [](const std::string& time) {
        return time.size() >= 2 ? static_cast<int>(numberOfText(time.substr(time.size() - 2))) : 0;
    };
    std::string now = clock.time();
    int target = secondsOf(now);
    if (target >= 57) {
        int hours = static_cast<int>(numberOfText(now.substr(0, 2)));
        int minutes = static_cast<int>(numberOfText(now.substr(3, 2)));
        s.pc.setTimeOfDay(hours, minutes, 0);
        target = 2;
    } else {
        target += 2;
    }
    while (secondsOf(clock.time()) <= target) clock.idle();
}

}  // namespace symtally
