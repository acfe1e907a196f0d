// The error trap: every failure that the platform reports while SYMTALLY
// runs comes here with its failure code and the place where it happened, and
// the trap decides what happens next. When it ends the program it does not
// return.
#pragma once
#include <string>

#include "symtally/shell/symtally.h"

namespace symtally {

// Failure codes with a meaning of their own.
namespace failure {
inline constexpr int fileNotFound = 53;
inline constexpr int deviceTimeOut = 24;
inline constexpr int tableFull = 7;  // a key beyond the 1,499 the table holds
}  // namespace failure

// Failure places; the last-resort display shows these numbers.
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
}  // namespace place

enum class TrapDecision {
    resume,     // do the failed operation again (the drive search moved
                // `dataDrive`, or the form feed is to be sent again)
    skip,       // skip the rest of the failed step and go on
    nextEntry,  // this program's turn ends: FormFeed, close, next entry
};

// `sourceName` is the name of the source program being opened, for the
// not-found notice. Ends the program (does not return) for the last resort
// and for a data file that is on no drive.
TrapDecision ErrorTrap(Symtally& s, int code, int place, const std::string& sourceName = {});

}  // namespace symtally
