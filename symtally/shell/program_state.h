// The program-wide state of SYMTALLY's shell: one set of fields that lives
// for the whole run. Every routine of the shell reads and writes them
// directly; screen services take their arguments from them and leave their
// results in them. The engine never sees them: it keeps its own state
// (engine_state.h) and asks for the rest through its host (engine_host.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace symtally {

struct ProgramState {
    std::string programTitle;        // "Cross Reference"
    std::string todayDate;           // mm/dd/yy
    std::string enterKeyPicture;     // "(", 17, 196, 217, ")"
    std::string formFeedText;        // character 12
    std::string notFoundText;        // " File not Found on Drive A B C or D"
    std::string dataDrive;           // "A:" to "D:"
    std::string optExtension, optFirstLine, optLastLine;
    bool upperCaseMode = false;
    std::int16_t listWidth = 78;
    std::int16_t serviceNumber = 0;
    std::string serviceText;
    std::string answer;
    float answerValue = 0;
    std::int16_t resultCode = 0;
    std::string presetAnswer;
    std::int16_t lastKeyCode = 0;
    std::int16_t clearFromRow = 0;
    std::int16_t checkResult = 0;
    float rangeLow = 0, rangeHigh = 0;
    std::int16_t listTop = 0;
    std::int16_t optionIndex = 0;
    std::array<std::string, 16> optionText{};
    std::array<std::int16_t, 16> optionWidth{};
    std::string firstItem, listItem;
    std::int16_t listPos = 0, listEnd = 0;
    bool checkJumps = false;  // --check: every listing ends with its broken jumps
};

}  // namespace symtally
