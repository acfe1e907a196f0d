// The printed cross-reference listing of one program: column header, page
// breaks with their page headers, the reference lines and the statistics.
#pragma once
#include <string>

#include "symtally/engine/engine_state.h"
#include "symtally/engine/engine_host.h"

namespace symtally {

inline constexpr int firstPageLines = 40;  // reference lines on page 1
inline constexpr int laterPageLines = 45;  // on every later page
inline constexpr int rowsPerKey = 100;     // at most 900 cells of a key are shown
inline constexpr int cellsPerRow = 9;

// "Symbol:" and "Referenced by Line Number:" with their underlines.
void printColumnHeader(EngineHost& host);

// Form feed, page header with the next page number, an empty line and the
// column header; `pageLines` starts again at 0.
void startNewPage(EngineHost& host, EngineState& e, const std::string& programName);

// Every key of the table in order, up to nine cells a line.
void printListing(EngineHost& host, EngineState& e, const std::string& programName);

// The statistics block right after the last reference line.
void printStatistics(EngineHost& host, const EngineState& e, const std::string& beginningLineText,
                     const std::string& endingLineText, long linesRead);

// The check of line references, right after the statistics: every line
// number that a GOTO, GOSUB, THEN, ELSE, RESUME, RESTORE, RUN or RETURN of
// the scanned lines names but the program does not have (any number above
// 65529 among them), with the lines that name it, and their count ("none"
// when there are none). A target 0 counts as well, but for RESUME 0 and
// ON ERROR GOTO 0, which name no line. Every line of the program is known,
// also when a range leaves some unscanned; then only the jumps of the lines
// in the range are judged, and a line says so. The block breaks pages as
// the listing does, and never fills a page beyond the `fullestPage` lines
// the listing itself can reach.
void printBrokenJumps(EngineHost& host, EngineState& e, const std::string& programName,
                      const std::string& beginningLineText, const std::string& endingLineText);

inline constexpr int fullestPage = 63;  // a later page of 44 lines with the statistics

}  // namespace symtally
