// The framed title block at the top of each program's first page.
#pragma once
#include <string>

#include "symtally/engine/engine_host.h"

namespace symtally {

// Nine lines: two rows of star pairs, the frame with the program name, two
// rows of star pairs, the time and date, an empty line.
void printTitleBlock(EngineHost& host, const std::string& programName);

}  // namespace symtally
