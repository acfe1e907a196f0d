// The title block: a frame of stars around the program name.
#include "symtally/engine/title_block.h"

#include "symtally/engine/printing.h"

namespace symtally {

namespace {

std::string starPairs() {
    std::string line;
    for (int i = 0; i < 39; ++i) line += "* ";
    return line;
}

// "* *" in columns 1-3 and 75-77 with `inside` from column 4.
std::string framed(const std::string& inside) {
    std::string line = "* *" + inside;
    upToColumn(line, 75);
    return line + "* *";
}

}  // namespace

void printTitleBlock(EngineHost& host, const std::string& programName) {
    const std::string stars = starPairs();
    std::string nameLine;
    upToColumn(nameLine, 20 - 3);
    nameLine += "Program: " + programName + "  Cross Reference";

    std::string stamp;
    upToColumn(stamp, 58);
    stamp += host.timeOfDay();
    upToColumn(stamp, 70);
    stamp += host.todayDate();

    const std::string lines[] = {stars, stars, framed(""), framed(nameLine), framed(""), stars, stars, stamp, ""};
    for (const std::string& line : lines) PrintLine(host, line, place::printTitleBlock);
}

}  // namespace symtally
