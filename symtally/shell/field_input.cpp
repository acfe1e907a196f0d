// `FieldInput`: one answer edited in a bracketed field on row 23.
//
// The field on the screen: the prompt from column 1 to column W, a blank,
// "[" in column W + 2, answer position i (1 to L) in column W + 2 + i and "]"
// in column W + 3 + L. Positions beyond the answer show ".". The cursor at
// position P (1 to N + 1, N the answer's length) stands in column W + 2 + P.
#include "symtally/shell/field_input.h"

#include <cmath>
#include <string>

#include "pc/key.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

constexpr int lastFieldColumn = 79;  // column 80 of the field line is never used
constexpr int underlineFirst = 11, underlineLast = 12;

namespace ascii = platform::ascii;

// The editing state of one run of the field, from its start (or restart).
struct Field {
    std::string prompt;
    int length = 0;   // L: most characters the answer may have
    int type = 1;     // 1 any text, 2 a whole number, other a number
    std::string answer;
    int cursor = 1;   // P
    float keyValue = 0;        // the key code that a special key ends with
    bool functionKey = false;  // ended by F1 to F10 (the cursor stays hidden)

    int width() const { return static_cast<int>(prompt.size()); }  // W
    int count() const { return static_cast<int>(answer.size()); }  // N
    int columnOf(int position) const { return width() + 2 + position; }
};

// What a key leads to: the field goes on, starts again from its first step,
// or ends with a result code.
constexpr int keepEditing = -1;
constexpr int restart = 0;

std::string dots(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), '.') : std::string(); }

// The cursor is moved onto position P, made visible and given the underline.
void placeCursor(Symtally& s, const Field& f) {
    MoveCursor(s, fieldRow, f.columnOf(f.cursor));
    s.pc.screen.showCursor(true);
    s.pc.screen.setCursorShape(underlineFirst, underlineLast);
}

// A key that cannot act: the error tone, and the cursor shown where it is.
void refuseKey(Symtally& s) {
    RunService(s, service::errorTone);
    s.pc.screen.showCursor(true);
}

// Steps 1 to 4: the field description is taken apart and the field drawn, empty
// or holding the preset answer.
Field beginField(Symtally& s) {
    ProgramState& st = s.st;
    st.answer.clear();
    st.answerValue = 0;

    Field f;
    RunService(s, service::firstListItem);
    f.prompt = st.firstItem;
    RunService(s, service::nextListItem);
    f.length = static_cast<int>(roundHalfAway(numberOfText(st.listItem)));
    // The type is everything after the second comma, further commas included.
    const int afterSecondComma = st.listEnd;
    if (afterSecondComma > 0 && static_cast<std::size_t>(afterSecondComma) <= st.serviceText.size())
        f.type = static_cast<int>(roundHalfAway(numberOfText(std::string_view(st.serviceText).substr(afterSecondComma))));
    else
        f.type = 0;
    st.resultCode = fieldResult::accepted;

    // A field that would not fit on the row is narrowed: the prompt keeps at
    // most 76 columns and the field ends by column 79.
    if (f.width() > lastFieldColumn - 3) f.prompt.resize(lastFieldColumn - 3);
    if (f.length > lastFieldColumn - 3 - f.width()) f.length = lastFieldColumn - 3 - f.width();
    if (f.length < 0) f.length = 0;

    s.pc.screen.blank(fieldRow - 1, 0, lastFieldColumn - 1);
    MoveCursor(s, fieldRow, 1);
    Print(s, f.prompt + " [");
    std::string preset = st.presetAnswer;
    if (static_cast<int>(preset.size()) > f.length) preset.resize(static_cast<std::size_t>(f.length));
    Print(s, preset + dots(f.length - static_cast<int>(preset.size())) + "]");
    f.answer = preset;
    f.cursor = f.count() + 1;
    MoveCursor(s, fieldRow, f.columnOf(f.cursor));
    s.pc.screen.showCursor(true);
    return f;
}

// The character under the cursor goes; the rest of the answer moves left
// and the cursor stays on the same position.
void deleteUnderCursor(Symtally& s, Field& f) {
    const auto at = static_cast<std::size_t>(f.cursor - 1);
    f.answer.erase(at, 1);
    MoveCursor(s, fieldRow, f.columnOf(f.cursor));
    Print(s, f.answer.substr(at) + ".");
    placeCursor(s, f);
}

// Step 6: a character from 32 to 126.
int typeCharacter(Symtally& s, Field& f, unsigned char ch) {
    if (f.cursor <= f.count()) {
        // Over an existing character: taken exactly as typed.
        f.answer[static_cast<std::size_t>(f.cursor - 1)] = static_cast<char>(ch);
        Print(s, std::string(1, static_cast<char>(ch)));
        ++f.cursor;
        return keepEditing;
    }
    if (f.count() == f.length) {
        refuseKey(s);
        return keepEditing;
    }
    if (f.count() == 0 && (ch == '?' || ch == '+')) {
        Print(s, std::string(1, static_cast<char>(ch)));
        return ch == '?' ? fieldResult::help : fieldResult::back;
    }
    if (s.st.upperCaseMode && ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
    Print(s, std::string(1, static_cast<char>(ch)));
    f.answer += static_cast<char>(ch);
    f.cursor = f.count() + 1;
    return keepEditing;
}

// Enter on a non-empty answer: the type check. A refused answer is reported
// on row 24 and the field starts again.
int checkAnswer(Symtally& s, Field& f) {
    ProgramState& st = s.st;
    st.answer = f.answer;
    if (f.type == 1) return fieldResult::accepted;
    if (f.answer == "0") {
        st.answerValue = 0;
        return fieldResult::accepted;
    }
    const float value = numberOfText(f.answer);
    int report = 0;
    if (f.type == 2) {
        if (value == 0) {
            report = service::reportNotInteger;
        } else {
            st.answerValue = value;
            if (std::floor(value) != value) report = service::reportNotInteger;
        }
    } else {
        st.answerValue = value;
        if (value == 0) report = service::reportNotNumeric;
    }
    if (report == 0) return fieldResult::accepted;
    RunService(s, report);
    return restart;
}

// Step 7: a control character.
int controlKey(Symtally& s, Field& f, unsigned char code) {
    if (code == 0) return keepEditing;  // never typed alone on the PC
    s.st.lastKeyCode = code;
    switch (code) {
    case ascii::escape:
        s.st.presetAnswer.clear();
        return restart;
    case ascii::ctrlC:
        s.pc.stop();
    case ascii::tab:
        f.cursor = f.count() + 1;
        placeCursor(s, f);
        return keepEditing;
    case ascii::enter:
        if (f.count() == 0) return fieldResult::empty;
        return checkAnswer(s, f);
    case ascii::ctrlX:
        return fieldResult::back;
    case ascii::backspace:
        if (f.count() == 0) {
            refuseKey(s);
        } else if (f.cursor <= f.count()) {
            deleteUnderCursor(s, f);
        } else {
            f.answer.pop_back();
            f.cursor = f.count() + 1;
            MoveCursor(s, fieldRow, f.columnOf(f.cursor));
            Print(s, ".");
            placeCursor(s, f);
        }
        return keepEditing;
    default:
        f.keyValue = code;
        return fieldResult::specialKey;
    }
}

// Step 9: the END confirmation. The End key again ends the program; any
// other key starts the field again. Ctrl+C still stops the program here, as
// it does everywhere in a field.
int confirmEnd(Symtally& s) {
    ClearRowsFrom(s, fieldRow);
    MoveCursor(s, fieldRow, 1);
    Print(s, "Press END key again to End, space bar to continue [.]");
    MoveCursor(s, fieldRow, 52);
    s.pc.screen.showCursor(false);
    const platform::Key key = s.pc.keyboard().readKey();
    if (key == platform::Key::scan(platform::scan::end)) RunService(s, service::endProgram);
    if (key == platform::Key::character(ascii::ctrlC)) s.pc.stop();
    return restart;
}

// Step 8: an extended key.
int extendedKey(Symtally& s, Field& f, std::uint8_t scanCode) {
    namespace scan = platform::scan;
    if (scanCode == scan::up) return fieldResult::back;
    s.pc.screen.showCursor(false);
    switch (scanCode) {
    case scan::left:
        if (f.cursor == 1) {
            refuseKey(s);
        } else {
            --f.cursor;
            placeCursor(s, f);
        }
        return keepEditing;
    case scan::right:
        if (f.cursor == f.count() + 1) {
            refuseKey(s);
        } else {
            ++f.cursor;
            placeCursor(s, f);
        }
        return keepEditing;
    case scan::shiftTab:
        f.cursor = 1;
        placeCursor(s, f);
        return keepEditing;
    case scan::end:
        return confirmEnd(s);
    case scan::del:
        if (f.cursor == f.count() + 1)
            refuseKey(s);
        else
            deleteUnderCursor(s, f);
        return keepEditing;
    case scan::ctrlEnd:
        f.answer.resize(static_cast<std::size_t>(f.cursor - 1));
        MoveCursor(s, fieldRow, f.columnOf(f.cursor));
        Print(s, dots(f.length - f.count()) + "]");
        placeCursor(s, f);
        return keepEditing;
    default:
        if (scanCode >= scan::f1 && scanCode <= scan::f10) {
            s.st.lastKeyCode = scanCode;
            f.keyValue = scanCode;
            f.functionKey = true;
            return fieldResult::specialKey;
        }
        return keepEditing;  // Ins, Home, PgUp, PgDn, Down arrow and the rest
    }
}

// Step 5: keys until the field ends or starts again.
int editField(Symtally& s, Field& f) {
    for (;;) {
        const platform::Key key = s.pc.keyboard().readKey();
        int outcome = keepEditing;
        if (key.extended)
            outcome = extendedKey(s, f, key.code);
        else if (key.code < 32)
            outcome = controlKey(s, f, key.code);
        else if (key.code <= 126)
            outcome = typeCharacter(s, f, key.code);
        if (outcome != keepEditing) return outcome;
    }
}

// Step 10: the results of an ended field.
void endField(Symtally& s, const Field& f, int code) {
    ProgramState& st = s.st;
    st.resultCode = static_cast<std::int16_t>(code);
    if (code != fieldResult::accepted) {
        st.answer = " ";
        st.answerValue = code == fieldResult::specialKey ? f.keyValue : 0;
    }
    s.pc.screen.setCursorShape(underlineFirst, underlineLast);
    st.presetAnswer.clear();
    // F1 to F10 leave the cursor hidden; every other ending leaves it visible.
    s.pc.screen.showCursor(!f.functionKey);
}

}  // namespace

void FieldInput(Symtally& s) {
    const std::string specification = s.st.serviceText;
    for (;;) {
        Field f = beginField(s);
        const int outcome = editField(s, f);
        s.st.serviceText = specification;
        if (outcome != restart) {
            endField(s, f, outcome);
            return;
        }
    }
}

void AskField(Symtally& s, const std::string& specification) {
    s.st.serviceText = specification;
    RunService(s, service::fieldInput);
}

}  // namespace symtally
