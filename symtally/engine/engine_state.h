// What the cross-reference engine keeps besides the program-wide state: the
// reserved words of the run, the reference table of the program being
// listed, the lines it scanned, and the counters of the report.
#pragma once
#include "symtally/engine/reference_table.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/engine/scanned_lines.h"

namespace symtally {

struct EngineState {
    ReservedWordList words;
    ReferenceTable table;
    int pageNumber = 1;  // page of the current program's listing
    int pageLines = 0;   // reference lines printed on the current page
    long linesRead = 0;  // source lines read for the current program
    ScannedLines scanned;  // the line numbers of the lines scanned
    // Whether each listing ends with the block of jumps to missing lines.
    bool checkJumps = false;
};

}  // namespace symtally
