// The listing of the reference table on the printer.
#include "symtally/engine/report.h"

#include <algorithm>
#include <string_view>

#include "symtally/engine/printing.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

constexpr std::size_t nameWidth = 12;
constexpr std::size_t firstCellColumn = 16;
constexpr std::size_t cellStep = referenceCellWidth + 2;  // each cell is followed by two blanks
constexpr std::size_t referenceLineWidth = nameWidth + 3 + 63;

// Reference line `r` (from 1) of a key: the name text in 12 columns, three
// blanks, then up to nine cells of the list from cell 9 x (r - 1) on, each
// followed by two blanks, all in a field of 63. Returns false, leaving
// `line` as it was, when the list has no cell for the row.
bool referenceLine(std::string& line, std::string_view name, const std::string& references, int r) {
    const std::size_t from = static_cast<std::size_t>(cellsPerRow * (r - 1)) * referenceCellWidth;
    if (from >= references.size()) return false;
    const std::size_t to = std::min(references.size(), from + cellsPerRow * referenceCellWidth);
    if (references.find_first_not_of(' ', from) >= to) return false;  // only blanks: nothing to show
    line.assign(referenceLineWidth, ' ');
    name.copy(line.data(), std::min(name.size(), nameWidth));
    for (std::size_t at = from, column = firstCellColumn; at < to; at += referenceCellWidth, column += cellStep)
        references.copy(line.data() + column - 1, referenceCellWidth, at);
    return true;
}

}  // namespace

void printColumnHeader(EngineHost& host) {
    std::string line = "Symbol:";
    upToColumn(line, 16);
    line += "Referenced by Line Number:";
    PrintLine(host, line, place::printColumnHeader);

    line = std::string(12, '-');
    upToColumn(line, 16);
    line += std::string(62, '-');
    PrintLine(host, line, place::printColumnHeader);
}

void startNewPage(EngineHost& host, EngineState& e, const std::string& programName) {
    // A form feed that times out is skipped with its line end; the page
    // header follows all the same.
    if (PrintFormFeedCharacter(host, place::pageFormFeed)) PrintLine(host, "", place::pageFormFeed);
    e.pageLines = 0;
    ++e.pageNumber;

    std::string header = programName + " - Cross Reference";
    upToColumn(header, 48);
    header += host.timeOfDay();
    header += "    " + host.todayDate() + "    Page" + printForm(e.pageNumber);
    PrintLine(host, header, place::printPageHeader);
    PrintLine(host, "", place::printPageHeader);
    printColumnHeader(host);
}

void printListing(EngineHost& host, EngineState& e, const std::string& programName) {
    const ReferenceTable& table = e.table;
    std::string line;
    for (int i = 0; i < table.symbolCount; ++i) {
        const ReferenceEntry& entry = table.entry(i);
        host.stopCheck();
        for (int r = 1; r <= rowsPerKey; ++r) {
            std::string_view name = " ";
            if (r == 1) {
                name = std::string_view(entry.key).substr(0, nameWidth);
                if (host.showsProgress()) host.progress("  Printing Reference = " + std::string(name));
            }
            if (!referenceLine(line, name, entry.references, r)) break;

            PrintLine(host, line, place::printListingLine);
            ++e.pageLines;
            if ((e.pageNumber == 1 && e.pageLines >= firstPageLines) ||
                (e.pageNumber > 1 && e.pageLines >= laterPageLines))
                startNewPage(host, e, programName);
            if (e.pageLines % 5 == 0) PrintLine(host, "", place::printListingLine);
        }
    }
}

void printStatistics(EngineHost& host, const EngineState& e, const std::string& beginningLineText,
                     const std::string& endingLineText, long linesRead) {
    PrintLine(host, "", place::printStatistics);
    PrintLine(host, std::string(77, '='), place::printStatistics);

    std::string line = "Program Statistics:";
    upToColumn(line, 25);
    line += "Total Lines Read/Processed: " + printForm(static_cast<double>(linesRead));
    upToColumn(line, 63);
    line += "Beg Line: " + beginningLineText;
    PrintLine(host, line, place::printStatistics);

    line.clear();
    upToColumn(line, 33);
    line += "Symbols Referenced: " + printForm(e.table.symbolCount);
    upToColumn(line, 63);
    line += "End Line: " + endingLineText;
    PrintLine(host, line, place::printStatistics);

    line.clear();
    upToColumn(line, 41);
    line += "References: " + printForm(static_cast<double>(e.table.referenceCount));
    PrintLine(host, line, place::printStatistics);
}

}  // namespace symtally
