// terminfo, apart from the rest of the terminal backend: its header defines
// a macro for every capability name.
#define NCURSES_NOMACROS
#include "terminal_caps.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

// A terminfo string capability, empty when the terminal has none.
std::string terminalCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

namespace {
const char* const suitableTerminals = "TERM such as xterm-256color, screen or linux";

}  // namespace

// Refuses a terminal that terminfo does not know or that cannot move its
// cursor; empty when the terminal will do.
std::string unsuitableTerminal() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return std::string("TERM is not set: a full-screen terminal is needed (") + suitableTerminals + ")";
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK)
        return "the terminal type '" + std::string(term) + "' is unknown or unusable: a full-screen terminal is needed (" +
               suitableTerminals + ")";
    const bool addressable = !terminalCapability("cup").empty() && !terminalCapability("clear").empty();
    del_curterm(cur_term);
    if (!addressable)
        return "the terminal type '" + std::string(term) +
               "' cannot move its cursor: a terminal with cursor addressing is needed (" + suitableTerminals + ")";
    return {};
}

}  // namespace platform
