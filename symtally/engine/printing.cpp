// Print requests that carry their failures to the host.
#include "symtally/engine/printing.h"

namespace symtally {

namespace {

// Runs one print request until it succeeds or the host says to skip.
template <typename Request>
bool attempt(EngineHost& host, int place, Request request) {
    for (;;) {
        int code = request();
        if (code == platform::Printer::ok) return true;
        if (host.failure(code, place) != FailureDecision::resume) return false;
    }
}

}  // namespace

bool PrintText(EngineHost& host, std::string_view text, int place) {
    if (text.empty()) return true;
    return attempt(host, place, [&] { return host.printer().printText(text); });
}

bool PrintLine(EngineHost& host, std::string_view text, int place) {
    // The text and its line end go out in one request; a failure is handed
    // on as the two separate requests would have met it.
    const int code = host.printer().printLine(text);
    if (code == platform::Printer::ok) return true;
    if (code != platform::Printer::timeOut && !text.empty()) {
        // The text itself failed: as a failed text request.
        if (host.failure(code, place) != FailureDecision::resume) return false;
        return PrintText(host, text, place) && attempt(host, place, [&] { return host.printer().printLineEnd(); });
    }
    // The line end failed after the text.
    if (host.failure(code, place) != FailureDecision::resume) return false;
    return attempt(host, place, [&] { return host.printer().printLineEnd(); });
}

bool PrintFormFeedCharacter(EngineHost& host, int place) {
    return attempt(host, place, [&] { return host.printer().printFormFeed(); });
}

void upToColumn(std::string& line, int column) {
    if (column >= 1 && line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
}

}  // namespace symtally
