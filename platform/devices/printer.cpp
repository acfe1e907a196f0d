// The printer as a print file. The file is opened on the first byte printed,
// in append mode, and every request is flushed at once, so a print file that
// cannot take the bytes (a full disk, a missing folder) is reported with the
// request that hit it; the host's reason is noted for the end of the run.
#include "devices/printer.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <new>
#include <thread>
#include <utility>

#include "devices/host_notes.h"

namespace platform {

Printer::Printer(std::string path, std::vector<PrinterFault> faults, PrintSink* sink)
    : path_(std::move(path)), faults_(std::move(faults)), sink_(sink) {}

Printer::~Printer() {
    if (file_ && file_ != stdout) std::fclose(file_);  // the lock goes with it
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

// Opens the print file and takes it for this run: ok, ioError, or timeOut
// when another run holds it too long.
int Printer::open() {
    if (path_ == "-") {
        file_ = stdout;
        return ok;
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_ && errno == ENOMEM) throw std::bad_alloc();  // no printer failed: the memory did
    if (!file_) {
        noteHostFailure("print file " + path_, errno);
        return ioError;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(busyLimitSeconds);
    while (::flock(::fileno(file_), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks: print unlocked
        if (std::chrono::steady_clock::now() >= giveUp) {
            std::fclose(file_);
            file_ = nullptr;
            return timeOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ok;
}

int Printer::emit(std::string_view bytes) {
    if (failed_) return ioError;  // a device that failed stays failed
    if (bytes.empty()) return ok;
    if (sink_) {
        if (!sink_->take(bytes)) {
            failed_ = true;
            return ioError;
        }
        printed_ = true;
        return ok;
    }
    if (!file_) {
        const int opened = open();
        if (opened == ioError) failed_ = true;
        if (opened != ok) return opened;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        noteHostFailure(path_ == "-" ? std::string("printer (standard output)") : "print file " + path_, errno);
        failed_ = true;
        return ioError;
    }
    printed_ = true;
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
