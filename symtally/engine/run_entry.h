// One program of a run: its name and the range of lines to list.
#pragma once
#include <string>

namespace symtally {

struct RunEntry {
    std::string name;               // with the extension
    std::string beginningLineText;  // the accepted answer, left-justified in 5
    std::string endingLineText;
};

}  // namespace symtally
