// The options dialog: the change question, the option-number question, the
// question of one option, and the save question.
#include "symtally/shell/options.h"

#include <array>
#include <string>

#include "symtally/shell/field_input.h"
#include "symtally/engine/numbers.h"
#include "symtally/shell/options_file.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

// One option: where its value lives, how it is asked for, and the value an
// empty answer gives.
struct Option {
    std::string ProgramState::*field;
    const char* question;
    bool whole;              // a line number (type 2), else any text
    const char* emptyValue;  // what Enter on the empty field stores
};

constexpr int optionCount = 3;
const std::array<Option, optionCount + 1> options{{
    {},  // options are numbered from 1
    {&ProgramState::optExtension, "Enter New Program Extension (include period - ex: .S),4,1", false, " "},
    {&ProgramState::optFirstLine, "Enter Beginning Program Line Number Default,5,2", true, "1"},
    {&ProgramState::optLastLine, "Enter Ending Program Line Number Default,5,2", true, "65529"},
}};

constexpr const char* optionListText =
    "Program Name Extension,4,Beginning Program Line No,5,Ending Program Line No,5,";

enum class Step { change, optionNumber, save, finished, backToTitle };

void showOptions(Symtally& s) {
    ProgramState& st = s.st;
    for (int n = 1; n <= optionCount; ++n) st.optionText[static_cast<std::size_t>(n)] = st.*options[static_cast<std::size_t>(n)].field;
    ShowMessage(s, "7,Cross Reference Options");
    st.listWidth = 44;
    st.listTop = 9;
    st.serviceText = optionListText;
    RunService(s, service::showOptionList);
}

// A Y or N question; Enter alone means N. Other answers are refused and the
// question asked again. Returns the letter, or 0 for back.
char askYesNo(Symtally& s, const std::string& specification) {
    for (;;) {
        AskField(s, specification);
        switch (s.st.resultCode) {
        case fieldResult::accepted:
            if (s.st.answer == "Y" || s.st.answer == "N") return s.st.answer[0];
            RunService(s, service::reportInvalid);
            break;
        case fieldResult::back:
            return 0;
        case fieldResult::empty:
            return 'N';
        default:
            break;
        }
    }
}

// The question of option `n`. An accepted or empty answer becomes the
// option's new value and is shown in the list; back leaves it as it was.
void editOption(Symtally& s, int n) {
    ProgramState& st = s.st;
    const Option& option = options[static_cast<std::size_t>(n)];
    for (;;) {
        AskField(s, option.question);
        const int code = st.resultCode;
        if (code == fieldResult::back) return;
        if (code != fieldResult::accepted && code != fieldResult::empty) continue;

        std::string value;
        if (!option.whole)
            value = code == fieldResult::empty ? option.emptyValue : st.answer;
        else if (code == fieldResult::empty)
            value = option.emptyValue;
        else
            value = textOfNumber(st.answerValue).substr(1);  // without its sign or blank
        st.answer = value;
        st.*option.field = value;
        st.optionIndex = static_cast<std::int16_t>(n);
        RunService(s, service::updateOption);
        return;
    }
}

// The option-number question, up to Enter on the empty field (returns
// `save` or `finished`) or back (returns `change`).
Step askOptionNumbers(Symtally& s, bool& optionsChanged) {
    ProgramState& st = s.st;
    for (;;) {
        AskField(s, "Enter Number of SYMTALLY Option to Change ... " + st.enterKeyPicture + "=No more changes ,1,2");
        switch (st.resultCode) {
        case fieldResult::accepted: {
            st.rangeLow = 1;
            st.rangeHigh = optionCount;
            RunService(s, service::checkRange);
            if (st.checkResult != 1) {
                ShowAlert(s, "24," + textOfNumber(st.answerValue) + " is not a number between 1 and 3 - please re-enter");
                RunService(s, service::pause);
                ClearRowsFrom(s, 24);
            }
            optionsChanged = true;
            const long n = roundHalfAway(st.answerValue);
            if (n >= 1 && n <= optionCount) editOption(s, static_cast<int>(n));
            break;
        }
        case fieldResult::back:
            return Step::change;
        case fieldResult::empty:
            return optionsChanged ? Step::save : Step::finished;
        default:
            break;
        }
    }
}

}  // namespace

OptionsOutcome OptionsPhase(Symtally& s, bool& optionsChanged) {
    LoadOptions(s);
    showOptions(s);

    const std::string& pic = s.st.enterKeyPicture;
    Step step = Step::change;
    for (;;) {
        switch (step) {
        case Step::change:
            switch (askYesNo(s, "Change any Options? Y or N ... " + pic + "=N ,1,1")) {
            case 'Y':
                step = Step::optionNumber;
                break;
            case 'N':
                step = Step::finished;
                break;
            default:
                step = Step::backToTitle;
                break;
            }
            break;
        case Step::optionNumber:
            step = askOptionNumbers(s, optionsChanged);
            break;
        case Step::save:
            switch (askYesNo(s, "Save these options? Y or N ... " + pic + " = N,1,1")) {
            case 'Y':
                SaveOptions(s);
                step = Step::finished;
                break;
            case 'N':
                step = Step::finished;
                break;
            default:
                step = Step::optionNumber;
                break;
            }
            break;
        case Step::finished:
            return OptionsOutcome::finished;
        case Step::backToTitle:
            ClearRowsFrom(s, 7);
            return OptionsOutcome::backToTitle;
        }
    }
}

}  // namespace symtally
