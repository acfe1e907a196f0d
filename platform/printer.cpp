// The printer as a print file. The file is opened on the first byte printed,
// in append mode, and every request is flushed at once, so a print file that
// cannot take the bytes (a full disk, a missing folder) is reported with the
// request that hit it.
#include "platform/printer.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

Printer::Printer(std::string path, std::vector<PrinterFault> faults)
    : path_(std::move(path)), faults_(std::move(faults)) {}

Printer::~Printer() {
    if (file_) std::fclose(file_);
}

bool Printer::faulted(PrinterFault::Kind kind, int attempt) const {
    return std::any_of(faults_.begin(), faults_.end(), [&](const PrinterFault& f) {
        return f.kind == kind && attempt >= f.first && attempt <= f.last;
    });
}

namespace {
// Attempts are counted over the whole run; the count stops short of overflow.
int nextAttempt(int& count) { return count < INT_MAX ? ++count : count; }
}  // namespace

int Printer::emit(std::string_view bytes) {
    if (failed_) return ioError;  // a device that failed stays failed
    if (bytes.empty()) return ok;
    if (!file_) file_ = std::fopen(path_.c_str(), "ab");
    if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        failed_ = true;
        return ioError;
    }
    return ok;
}

int Printer::printText(std::string_view bytes) { return emit(bytes); }

int Printer::printLineEnd() {
    if (faulted(PrinterFault::lineEnd, nextAttempt(lineEnds_))) return timeOut;
    return emit("\r\n");
}

int Printer::printFormFeed() {
    if (faulted(PrinterFault::formFeed, nextAttempt(formFeeds_))) return timeOut;
    return emit("\f");
}

int Printer::printLine(std::string_view bytes) {
    if (faulted(PrinterFault::lineEnd, nextAttempt(lineEnds_))) {
        const int code = emit(bytes);
        return code == ok ? timeOut : code;
    }
    std::string line;
    line.reserve(bytes.size() + 2);
    line.append(bytes).append("\r\n");
    return emit(line);
}

}  // namespace platform
