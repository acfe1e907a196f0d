// Reading a program as BASIC holds it after loading the text: letters are
// folded to capitals outside string literals, remarks and DATA items.
#include <gtest/gtest.h>

#include <string>

#include "symtally/engine/program_reader.h"

namespace symtally {
namespace {

TEST(ProgramReader, FoldsLettersWhereBasicDoes) {
    struct Case {
        const char* typed;
        const char* held;
    };
    const Case cases[] = {
        {"10 print \"Hello\":rem Say it", "10 PRINT \"Hello\":REM Say it"},
        {"20 data abc,\"x:y\",def:x=1", "20 DATA abc,\"x:y\",def:X=1"},
        {"30 a$=\"b\" ' c", "30 A$=\"b\" ' c"},
        {"40 remark this", "40 REMark this"},
        {"50 x=&h1f:y=1e10", "50 X=&H1F:Y=1E10"},
        {"60 print \"abc", "60 PRINT \"abc"},
        {"70 if a then goto 10 else gosub 20", "70 IF A THEN GOTO 10 ELSE GOSUB 20"},
        // Text that BASIC itself saved stays as it is.
        {"80 PRINT \"lower\":DATA lower, case:REM lower", "80 PRINT \"lower\":DATA lower, case:REM lower"},
        {"90 A\xe9" "b=1", "90 A\xe9" "B=1"},  // bytes above 127 are left alone
    };
    for (const Case& c : cases) {
        std::string line = c.typed;
        foldAsBasicLoads(line);
        EXPECT_EQ(line, c.held) << c.typed;
    }
}

}  // namespace
}  // namespace symtally
