// The batch run: the options and the word list found on drives A: to D:
// without a screen, then each program listed by the engine, a missing one
// replaced by the printed not-found notice as in a dialog run.
#include "symtally/shell/batch_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "devices/byte_file.h"
#include "failure/failure_line.h"
#include "devices/text_file.h"
#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/printing.h"
#include "symtally/engine/program_listing.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/options_file.h"

namespace symtally {

namespace {

// A failure that ends the batch run.
struct RunStopped {
    int code, place;
};
// A program that could not be read to its end: the run goes on with the
// next one.
struct EntryStopped {};

// The engine's host without a screen: no progress, nothing stops it but a
// signal, and its failures are decided as the error trap decides them, the
// last resort ending the run instead of the program.
class BatchHost : public EngineHost {
public:
    explicit BatchHost(BatchSetup& setup) : setup_(setup) {}

    bool showsProgress() const override { return false; }
    void progress(std::string_view) override {}
    void stopCheck() override {}
    FailureDecision failure(int code, int place, const std::string& = {}) override {
        if (code == failure::deviceTimeOut) {
            if (place == place::pageFormFeed || place == place::formFeed) return FailureDecision::skip;
            if (place == place::finalFormFeed) return FailureDecision::resume;
        }
        if (place == place::readSource) throw EntryStopped{};
        throw RunStopped{code, place};
    }
    std::string timeOfDay() override { return setup_.timeOfDay; }
    std::string todayDate() override { return setup_.todayDate; }
    platform::Printer& printer() override { return setup_.printer; }

private:
    BatchSetup& setup_;
};

std::string describe(int code) {
    switch (code) {
    case failure::deviceTimeOut: return "the printer did not answer";
    case failure::tableFull: return "more different symbols than the 1,499 the table holds";
    case platform::fileError::ioError: return "input/output error";
    case platform::fileError::pastEnd: return "read past the end of the file";
    default: return "failure " + std::to_string(code);
    }
}

// Opens `name` on the first of drives A: to D: that has it.
bool openOnSomeDrive(const platform::Drives& drives, const char* name, platform::TextFileReader& file) {
    for (char drive : {'A', 'B', 'C', 'D'})
        if (file.open(drives, drive, name) == platform::fileError::none) return true;
    return false;
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool hostFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

struct BatchEntry {
    std::string path;  // the host file
    RunEntry entry;    // as the dialog would have made it
};

// The host file of FILE: as given when its name has a ".", else with the
// extension of TALLYOPT.
std::string pathOf(const std::string& file, const std::string& extension, std::string* base = nullptr) {
    const std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const bool hasExtension = name.find('.') != std::string::npos;
    if (base) *base = hasExtension ? name : name + extension;
    return hasExtension ? file : file + extension;
}

// FILE or FILE:BEGIN-END; an argument that names an existing host file is
// that file, whatever it holds. Returns the reason when it is neither.
std::string parseEntry(const std::string& argument, const std::string& extension, const std::string& firstLine,
                       const std::string& lastLine, BatchEntry& out) {
    std::string file = argument;
    out.entry.beginningLineText = lineText(firstLine);
    out.entry.endingLineText = lineText(lastLine);
    const std::size_t colon = argument.rfind(':');
    if (colon != std::string::npos && argument.find('/', colon) == std::string::npos &&
        !hostFileExists(pathOf(argument, extension))) {
        const std::string range = argument.substr(colon + 1);
        const std::size_t dash = range.find('-');
        const std::string begin = range.substr(0, dash);
        const std::string end = dash == std::string::npos ? "" : range.substr(dash + 1);
        if (!allDigits(begin) || !allDigits(end)) return "not FILE or FILE:BEGIN-END with two line numbers";
        for (const std::string* number : {&begin, &end})
            if (std::stol(*number) > highestLineNumber)
                return "line " + *number + " is above " + std::to_string(highestLineNumber) +
                       ", the last line a program can have";
        if (std::stol(begin) > std::stol(end)) return "the range ends before it begins";
        file = argument.substr(0, colon);
        out.entry.beginningLineText = lineText(begin);
        out.entry.endingLineText = lineText(end);
    }
    if (file.empty()) return "not FILE or FILE:BEGIN-END with two line numbers";
    // The name in the title block: the file's own name, with the extension
    // the dialog would append.
    out.path = pathOf(file, extension, &out.entry.name);
    return {};
}

void notFoundNotice(EngineHost& host, const std::string& name) {
    for (int i = 0; i < 20; ++i) PrintLine(host, "", place::notFoundNotice);
    const std::string bangs(79, '!');
    PrintLine(host, bangs, place::notFoundNotice);
    PrintLine(host, "Program = " + name + " Not Found", place::notFoundNotice);
    PrintLine(host, bangs, place::notFoundNotice);
}

}  // namespace

int BatchRun(BatchSetup& setup, const std::vector<std::string>& arguments, std::string& errors) {
    auto say = [&errors](const std::string& line) { errors += platform::programLine(line) + "\n"; };
    auto sayFailure = [&errors](const std::string& path, int error) {
        errors += platform::failureLine(platform::shownValue(path), std::strerror(error)) + "\n";
    };
    if (arguments.empty()) {
        say("--batch needs at least one FILE[:BEGIN-END]");
        return batchStatus::badOptions;
    }

    // The options: extension and default range.
    platform::TextFileReader options;
    if (!openOnSomeDrive(setup.drives, optionsFileName, options)) {
        say(std::string(optionsFileName) + ": not found on drives A: to D:");
        return batchStatus::badOptions;
    }
    std::string values[3];
    for (std::string& value : values) {
        if (options.readItem(value) != platform::fileError::none) {
            say(std::string(optionsFileName) + ": fewer than three values");
            return batchStatus::badOptions;
        }
    }
    options.close();

    std::vector<BatchEntry> entries;
    for (const std::string& argument : arguments) {
        BatchEntry e;
        const std::string wrong = parseEntry(argument, values[0], values[1], values[2], e);
        if (!wrong.empty()) {
            say(platform::shownValue(argument) + ": " + wrong);
            return batchStatus::badOptions;
        }
        entries.push_back(std::move(e));
    }

    BatchHost host(setup);
    auto engine = std::make_unique<EngineState>();
    engine->checkJumps = setup.checkJumps;
    platform::TextFileReader words;
    if (!openOnSomeDrive(setup.drives, "TALLYWDS.DAT", words)) {
        say("TALLYWDS.DAT: not found on drives A: to D:");
        return batchStatus::badOptions;
    }
    try {
        readReservedWords(host, words, engine->words);
    } catch (const RunStopped& stop) {
        say("TALLYWDS.DAT: not a usable word list (" + describe(stop.code) + ")");
        return batchStatus::badOptions;
    }
    words.close();

    int status = batchStatus::done;
    const BatchEntry* current = nullptr;
    try {
        for (const BatchEntry& e : entries) {
            current = &e;
            platform::ByteFileReader file;
            const int code = file.openPath(e.path);
            if (code == platform::fileError::none) {
                try {
                    ProgramReader source(file);
                    PrintProgramListing(host, *engine, source, e.entry);
                } catch (const EntryStopped&) {
                    // What was printed of it stays; its turn ends here.
                    sayFailure(e.path, file.hostError() ? file.hostError() : EIO);
                    status = batchStatus::failed;
                }
            } else if (code == platform::fileError::notFound) {
                notFoundNotice(host, e.entry.name);
                sayFailure(e.path, ENOENT);
                status = batchStatus::failed;
            } else {
                // A folder, or a file the host will not open: nothing is
                // printed for it, and the run goes on.
                sayFailure(e.path, file.hostError() ? file.hostError() : EIO);
                status = batchStatus::failed;
                continue;
            }
            // The form feed that closes the program's turn.
            if (PrintFormFeedCharacter(host, place::formFeed)) PrintLine(host, "", place::formFeed);
        }
        current = nullptr;
        PrintFormFeedCharacter(host, place::finalFormFeed);
    } catch (const RunStopped& stop) {
        say((current ? platform::shownValue(current->path) : std::string("printer")) + ": stopped: " + describe(stop.code));
        return batchStatus::failed;
    }
    return status;
}

}  // namespace symtally
