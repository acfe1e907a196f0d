// The listing of the reference table on the printer.
#include "symtally/engine/report.h"

#include "symtally/engine/printing.h"
#include "symtally/engine/numbers.h"

namespace symtally {

namespace {

constexpr std::size_t nameWidth = 12;
constexpr std::size_t rowTextWidth = 63;

std::string leftJustified(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Piece c of row r: the 5 characters of the list for that cell, or nothing
// when the list is shorter; each piece is followed by two blanks.
std::string rowText(const std::string& references, int r) {
    std::string row;
    for (int c = 1; c <= cellsPerRow; ++c) {
        std::size_t from = static_cast<std::size_t>(45 * (r - 1) + 5 * (c - 1));
        if (from < references.size()) row += references.substr(from, referenceCellWidth);
        row += "  ";
    }
    return row;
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
    for (int i = 0; i < table.symbolCount; ++i) {
        const ReferenceEntry& entry = table.entry(i);
        host.stopCheck();
        for (int r = 1; r <= rowsPerKey; ++r) {
            std::string name = " ";
            if (r == 1) {
                name = entry.key.substr(0, nameWidth);
                if (host.showsProgress()) host.progress("  Printing Reference = " + name);
            }
            std::string row = rowText(entry.references, r);
            if (row.find_first_not_of(' ') == std::string::npos) break;

            PrintLine(host, leftJustified(name, nameWidth) + "   " + leftJustified(row, rowTextWidth),
                      place::printListingLine);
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
