// What terminfo says of the terminal on standard output.
#pragma once
#include <string>

namespace platform {

// A string capability of the terminal in use ("cup", "rmcup"), empty when it
// has none.
std::string terminalCapability(const char* name);

// Why the terminal named by TERM cannot show the screen (unknown to
// terminfo, or without cursor addressing); empty when it will do. Call
// before the terminal is taken.
std::string unsuitableTerminal();

}  // namespace platform
