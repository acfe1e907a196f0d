// The question "OK to proceed? (y/n): ", asked until the key is y or n.
#pragma once
#include "console/console.h"

namespace tagn {

enum class Answer {
    yes,      // y or Y
    no,       // n or N
    noInput,  // the console's input ended first: taken as n
};

Answer ProceedQuestion(platform::Console& console);

}  // namespace tagn
