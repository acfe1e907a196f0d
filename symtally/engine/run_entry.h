// One program of a run: its name and the range of lines to list.
#pragma once
#include <string>

namespace symtally {

struct RunEntry {
    std::string name;               // with the extension
    std::string beginningLineText;  // the accepted answer, left-justified in 5
    std::string endingLineText;
};

// A line number answer as an entry keeps it: left-justified in exactly 5.
inline std::string lineText(const std::string& answer) {
    std::string text = answer.substr(0, 5);
    text.resize(5, ' ');
    return text;
}

}  // namespace symtally
