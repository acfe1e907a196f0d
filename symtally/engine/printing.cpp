// Print requests that carry their failures to the error trap.
#include "symtally/engine/printing.h"

#include "symtally/shell/error_trap.h"

namespace symtally {

namespace {

// Runs one print request until it succeeds or the trap says to skip.
template <typename Request>
bool attempt(Symtally& s, int place, Request request) {
    for (;;) {
        int code = request();
        if (code == platform::Printer::ok) return true;
        if (ErrorTrap(s, code, place) != TrapDecision::resume) return false;
    }
}

}  // namespace

bool PrintText(Symtally& s, std::string_view text, int place) {
    if (text.empty()) return true;
    return attempt(s, place, [&] { return s.printer.printText(text); });
}

bool PrintLine(Symtally& s, std::string_view text, int place) {
    return PrintText(s, text, place) && attempt(s, place, [&] { return s.printer.printLineEnd(); });
}

bool PrintFormFeedCharacter(Symtally& s, int place) {
    return attempt(s, place, [&] { return s.printer.printFormFeed(); });
}

void upToColumn(std::string& line, int column) {
    if (column >= 1 && line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
}

}  // namespace symtally
