// The question "OK to proceed? (y/n): ", asked until the key is y or n.
#pragma once
#include "console/console.h"

namespace tagn {

// True for y or Y, false for n or N. The end of the console's input counts as
// the answer n.
bool ProceedQuestion(platform::Console& console);

}  // namespace tagn
