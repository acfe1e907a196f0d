// The failures the cross-reference engine reports to its host: the codes
// with a meaning of their own, and the number of every place where one can
// happen (the last-resort display shows both).
#pragma once
#include "devices/printer.h"
#include "devices/text_file.h"

namespace symtally {

namespace failure {
inline constexpr int fileNotFound = platform::fileError::notFound;  // 53
inline constexpr int deviceTimeOut = platform::Printer::timeOut;    // 24
inline constexpr int tableFull = 7;  // a key beyond the 1,499 the table holds
}  // namespace failure

namespace place {
inline constexpr int openOptions = 1;
inline constexpr int readOptions = 2;
inline constexpr int saveOptions = 3;
inline constexpr int openWords = 4;
inline constexpr int readWords = 5;
inline constexpr int openSource = 6;
inline constexpr int readSource = 7;
inline constexpr int printTitleBlock = 8;
inline constexpr int printColumnHeader = 9;
inline constexpr int printListingLine = 10;
inline constexpr int pageFormFeed = 11;
inline constexpr int printPageHeader = 12;
inline constexpr int printStatistics = 13;
inline constexpr int finalFormFeed = 14;
inline constexpr int formFeed = 15;
inline constexpr int addReference = 16;
inline constexpr int notFoundNotice = 17;
inline constexpr int printBrokenJumps = 18;
}  // namespace place

// What the host decided about a failure, when it lets the engine go on.
enum class FailureDecision {
    resume,     // do the failed operation again
    skip,       // skip the rest of the failed step and go on
    nextEntry,  // this program's turn ends: form feed, close, next program
};

}  // namespace symtally
