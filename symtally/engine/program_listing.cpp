// The printed listing of one program, in the order the pages need it.
#include "symtally/engine/program_listing.h"

#include "symtally/engine/report.h"
#include "symtally/engine/source_scanner.h"
#include "symtally/engine/title_block.h"

namespace symtally {

void PrintProgramListing(EngineHost& host, EngineState& e, ProgramReader& source, const RunEntry& entry) {
    e.pageLines = 0;
    e.pageNumber = 1;
    host.progress(" Printing Program Title");
    printTitleBlock(host, entry.name);
    host.stopCheck();

    // Clearing happens after the title block, so each program starts with an empty table. The
    // scanner then fills the table, line count and scanned lines, and the listing, statistics and
    // jump check read them.
    clearTable(e.table);
    e.linesRead = 0;
    e.scanned.clear();
    printColumnHeader(host);

    SourceScanner(host, e).scan(source, entry.beginningLineText, entry.endingLineText);

    // The listing needs the finished reference table, so it follows the scan.
    printListing(host, e, entry.name);
    printStatistics(host, e, entry.beginningLineText, entry.endingLineText, e.linesRead);
    if (e.checkJumps) printBrokenJumps(host, e, entry.name, entry.beginningLineText, entry.endingLineText);
}

}  // namespace symtally
