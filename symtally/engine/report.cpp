// The listing of the reference table on the printer.
#include "symtally/engine/report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Form feed, page header with the next page number and an empty line: the
// top of every page after the first.
void printPageTop(EngineHost& host, EngineState& e, const std::string& programName) {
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
}

// The two lines over a column of keys: what the keys are, then the
// underlines of both columns.
void printHeaderOver(EngineHost& host, const char* keys, int where) {
    std::string line = keys;
    upToColumn(line, 16);
    line += "Referenced by Line Number:";
    PrintLine(host, line, where);

    line = std::string(12, '-');
    upToColumn(line, 16);
    line += std::string(62, '-');
    PrintLine(host, line, where);
}

}  // namespace

void printColumnHeader(EngineHost& host) { printHeaderOver(host, "Symbol:", place::printColumnHeader); }

void startNewPage(EngineHost& host, EngineState& e, const std::string& programName) {
    printPageTop(host, e, programName);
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
    host.progressEnd();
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

namespace {

constexpr int titleBlockLines = 9;
constexpr int statisticsLines = 5;
constexpr int pageTopLines = 3;  // the empty line after the form feed, the page header, an empty line

std::string trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// Lines printed on the current page up to the end of the statistics: the
// top of the page, the reference lines with an empty line after every
// fifth, and the statistics block.
int linesOnPage(const EngineState& e) {
    const int top = e.pageNumber == 1 ? titleBlockLines + 2 : pageTopLines + 2 + 1;
    return top + e.pageLines + e.pageLines / 5 + statisticsLines;
}

void printJumpsHeader(EngineHost& host) { printHeaderOver(host, "Missing Line:", place::printBrokenJumps); }

}  // namespace

void printBrokenJumps(EngineHost& host, EngineState& e, const std::string& programName,
                      const std::string& beginningLineText, const std::string& endingLineText) {
    // Every jump of the scanned lines to a line the program does not have,
    // in the order of the targets, each target's naming lines in the order
    // of the scan.
    std::vector<JumpReference> jumps;
    for (const JumpReference& jump : e.scanned.jumps)
        if (e.scanned.missing(jump.target)) jumps.push_back(jump);
    std::stable_sort(jumps.begin(), jumps.end(),
                     [](const JumpReference& a, const JumpReference& b) { return a.target < b.target; });
    struct MissingLine {
        std::string key;         // the target, right-justified in 5 columns
        std::string references;  // the cells of the lines that name it
    };
    std::vector<MissingLine> missing;
    for (std::size_t j = 0; j < jumps.size(); ++j) {
        if (j == 0 || jumps[j].target != jumps[j - 1].target) {
            std::string key = std::to_string(jumps[j].target);
            if (key.size() < static_cast<std::size_t>(referenceCellWidth)) key.insert(0, referenceCellWidth - key.size(), ' ');
            missing.push_back(MissingLine{std::move(key), {}});
        }
        missing.back().references += referenceCell(jumps[j].line);
    }
    const int missingCount = static_cast<int>(missing.size());

    std::string summary = "Broken Jumps:";
    upToColumn(summary, 31);
    summary += "Missing Line Numbers: " + (missingCount == 0 ? std::string(" none") : printForm(missingCount));
    std::string rangeNote;
    if (e.scanned.count < e.scanned.seen)
        rangeNote = "Lines " + trimmed(beginningLineText) + " to " + trimmed(endingLineText) +
                    " only: jumps from other lines are not checked.";

    // The summary starts the block on this page when it fits with the
    // table's header and first line; otherwise on a page of its own.
    // (A new page's header is followed by an empty line already.)
    int used = linesOnPage(e);
    const int heading = 3 + (rangeNote.empty() ? 0 : 1) + (missingCount > 0 ? 4 : 0);
    if (used + heading > fullestPage) {
        printPageTop(host, e, programName);
        used = pageTopLines;
    } else {
        PrintLine(host, "", place::printBrokenJumps);
        ++used;
    }
    PrintLine(host, std::string(77, '='), place::printBrokenJumps);
    PrintLine(host, summary, place::printBrokenJumps);
    if (!rangeNote.empty()) PrintLine(host, rangeNote, place::printBrokenJumps);
    used += 2 + (rangeNote.empty() ? 0 : 1);
    if (missingCount == 0) return;
    PrintLine(host, "", place::printBrokenJumps);
    printJumpsHeader(host);
    used += 3;

    int rowsOnPage = 0;
    std::string line;
    for (const MissingLine& target : missing) {
        host.stopCheck();
        for (int r = 1; r <= rowsPerKey; ++r) {
            const std::string_view name = r == 1 ? std::string_view(target.key) : " ";
            if (!referenceLine(line, name, target.references, r)) break;
            if (used + 1 > fullestPage) {
                // A later page of the block: its header again, then an
                // empty line, as the listing's later pages begin.
                printPageTop(host, e, programName);
                printJumpsHeader(host);
                PrintLine(host, "", place::printBrokenJumps);
                used = pageTopLines + 3;
                rowsOnPage = 0;
            }
            PrintLine(host, line, place::printBrokenJumps);
            ++used;
            if (++rowsOnPage % 5 == 0 && used + 1 <= fullestPage) {
                PrintLine(host, "", place::printBrokenJumps);
                ++used;
            }
        }
    }
}

}  // namespace symtally
