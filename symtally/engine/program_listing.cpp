// The printed listing of one program, in the order the pages need it.
#include "symtally/engine/program_listing.h"

#include "symtally/engine/report.h"
#include "symtally/engine/source_scanner.h"
#include "symtally/engine/title_block.h"
#include "symtally/shell/services.h"

namespace symtally {

void PrintProgramListing(Symtally& s, EngineState& e, platform::TextFileReader& source, const RunEntry& entry) {
    e.pageLines = 0;
    e.pageNumber = 1;
    ShowMessage(s, "11, Printing Program Title");
    printTitleBlock(s, entry.name);
    KeyStop(s);

    clearTable(e.table);
    e.linesRead = 0;
    printColumnHeader(s);

    SourceScanner(s, e).scan(source, entry.beginningLineText, entry.endingLineText);

    printListing(s, e, entry.name);
    printStatistics(s, e, entry.beginningLineText, entry.endingLineText, e.linesRead);
}

}  // namespace symtally
