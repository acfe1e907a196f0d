// The printer, standing as a print file: every printed byte is appended to
// the file ("-": standard output). Faults can be planned for tests: the A-th
// to B-th attempt to print a form feed, or a line end, times out; such an
// attempt prints nothing.
//
// A printer is one program's while it prints: from the first byte printed
// to the end of the run the print file is locked (flock), so that two runs
// printing to one file never mix their listings. A printer that another run
// holds for longer than `busyLimitSeconds` times out, as a busy printer
// would.
//
// A printer given a PrintSink hands every printed byte to it instead: a
// device that lays the pages out itself (pdf_printer.h); no file is opened
// or locked here then.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PrinterFault {
    enum Kind { formFeed, lineEnd } kind = formFeed;
    int first = 1;  // attempts counted from 1 over the whole run, per kind
    int last = 1;
};

// Where a printer's bytes go when they make something other than a print
// file.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // The next printed bytes; false when they could not be kept (the host's
    // reason noted for the end of the run).
    virtual bool take(std::string_view bytes) = 0;
};

class Printer {
public:
    // Result of a print request: 0 printed, 24 device time-out, 57 the print
    // file could not be written (device I/O error).
    static constexpr int ok = 0;
    static constexpr int timeOut = 24;
    static constexpr int ioError = 57;

    Printer(std::string path, std::vector<PrinterFault> faults, PrintSink* sink = nullptr);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Text without a line end; it holds no form feed.
    int printText(std::string_view bytes);
    // CR LF: one line-end attempt.
    int printLineEnd();
    // The form feed character 12 alone: one form-feed attempt.
    int printFormFeed();
    // Text and CR LF sent together: what printText and then printLineEnd
    // would do, in one write. timeOut means the text was printed and the
    // line end timed out.
    int printLine(std::string_view bytes);

    const std::string& path() const { return path_; }
    // True once a byte has been printed.
    bool printed() const { return printed_; }

    static constexpr int busyLimitSeconds = 60;

private:
    int emit(std::string_view bytes);
    bool faulted(PrinterFault::Kind kind, int attempt) const;
    std::string path_;
    std::vector<PrinterFault> faults_;
    PrintSink* sink_;
    int formFeeds_ = 0, lineEnds_ = 0;
    int open();
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool printed_ = false;
};

}  // namespace platform
