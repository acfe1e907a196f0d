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
        {"40 rem ark this", "40 REM ark this"},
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

// Only the keyword REM starts a remark: a name that begins with the letters
// REM is a name like any other. BASIC reads a word to its end before it
// takes it for a keyword, but for FN and USR, which are taken at once (so
// FNREM holds the remark REM), and it stores GO TO and GO SUB as GOTO and
// GOSUB.
TEST(ProgramReader, FoldsWholeWordsAsBasicReadsThem) {
    struct Case {
        const char* typed;
        const char* held;
    };
    const Case cases[] = {
        {"10 x=1:remaining=5:total=remaining+1", "10 X=1:REMAINING=5:TOTAL=REMAINING+1"},
        {"20 x=rems:y=remTO:rem65529 z", "20 X=REMS:Y=REMTO:REM65529 Z"},
        {"30 remark this", "30 REMARK THIS"},
        {"40 x=rem.a:rem$ b", "40 X=REM.A:REM$ b"},
        {"50 x=fnrem(a):y=fndata 1,b", "50 X=FNREM(a):y=fndata 1,b"},
        {"60 d=usrdata a,b:datax=1", "60 D=USRDATA a,b:DATAX=1"},
        {"70 go to 10:go  to 20:go sub 30:gosub 40", "70 GOTO 10:GOTO 20:GOSUB 30:GOSUB 40"},
        {"80 on x go to 10,20", "80 ON X GOTO 10,20"},
        // Not the wide forms: TO joined to what follows, a tab, no blank.
        {"90 go to50:go\tto 60:goto 70:go total", "90 GO TO50:GO\tTO 60:GOTO 70:GO TOTAL"},
        {"100 go  tox", "100 GOTO X"},
        {"110 go subx", "110 GOSUB X"},
    };
    for (const Case& c : cases) {
        std::string line = c.typed;
        foldAsBasicLoads(line);
        EXPECT_EQ(line, c.held) << c.typed;
    }
}

}  // namespace
}  // namespace symtally
