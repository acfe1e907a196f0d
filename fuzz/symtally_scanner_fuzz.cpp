// SYMTALLY's cross-reference engine on arbitrary program text, hosted here
// without the shell: the source scanner with the reference table, then the
// printed listing, its statistics and the check of its line references,
// for the range named by the input. The input is the beginning line text, a
// newline, the ending line text, a newline, then the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/support/scratch.h"
#include "devices/byte_file.h"
#include "devices/drives.h"
#include "devices/printer.h"
#include "devices/text_file.h"
#include "symtally/engine/engine_host.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_listing.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/reference_table.h"
#include "symtally/engine/reserved_words.h"

namespace {

// A failure the host does not let the engine go on from.
struct Stopped {};

// The engine's host without a screen: nothing to show, no key to stop it,
// every failure but a printer's timeout ends the input's run.
class FuzzHost : public symtally::EngineHost {
public:
    explicit FuzzHost(platform::Printer& printer) : printer_(printer) {}
    bool showsProgress() const override { return false; }
    void progress(std::string_view) override {}
    void stopCheck() override {}
    symtally::FailureDecision failure(int, int, const std::string&) override { throw Stopped{}; }
    std::string timeOfDay() override { return "10:15:20"; }
    std::string todayDate() override { return "12/05/83"; }
    platform::Printer& printer() override { return printer_; }

private:
    platform::Printer& printer_;
};

// Drive A: a scratch folder with the delivered word list, read once; the
// printer a print file emptied for every input.
struct ScannerRig {
    std::filesystem::path folder = fuzzing::makeScratchFolder("symtally-scanner-fuzz");
    platform::Drives drives;
    symtally::ReservedWordList words;
    ScannerRig() {
        drives.map('A', folder.string());
        fuzzing::writeWhole(folder / "TALLYWDS.DAT", fuzzing::readWhole(DELIVERED_WORDS_FILE));
        platform::Printer printer((folder / "print.prn").string(), {});
        FuzzHost host(printer);
        platform::TextFileReader file;
        if (file.open(drives, 'A', "TALLYWDS.DAT") != platform::fileError::none) std::abort();
        symtally::readReservedWords(host, file, words);
    }
    void put(const std::string& name, std::string_view bytes) const { fuzzing::writeWhole(folder / name, bytes); }
};

ScannerRig& rig() {
    static ScannerRig* r = new ScannerRig;
    return *r;
}

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        std::string_view all = text;
        text = {};
        return all;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScannerRig& s = rig();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    symtally::RunEntry entry;
    entry.name = "PROG.BAS";
    entry.beginningLineText = std::string(takeLine(text).substr(0, 5));
    entry.endingLineText = std::string(takeLine(text).substr(0, 5));
    s.put(entry.name, text);

    const std::filesystem::path printFile = s.folder / "print.prn";
    std::error_code ec;
    std::filesystem::remove(printFile, ec);
    platform::Printer printer(printFile.string(), {});
    FuzzHost host(printer);
    auto engine = std::make_unique<symtally::EngineState>();
    engine->words = s.words;
    engine->checkJumps = true;  // the listing ends with the check of its line references
    platform::ByteFileReader file;
    if (file.open(s.drives, 'A', entry.name) != platform::fileError::none) std::abort();
    symtally::ProgramReader source(file);
    try {
        symtally::PrintProgramListing(host, *engine, source, entry);
    } catch (const Stopped&) {
        // the table full, or another failure
    }
    const symtally::ReferenceTable& table = engine->table;
    if (table.symbolCount < 0 || table.symbolCount > symtally::maxReferenceKeys) std::abort();
    // The keys stay sorted and distinct, and every reference is a whole cell.
    for (int i = 0; i < table.symbolCount; ++i) {
        const symtally::ReferenceEntry& e = table.entry(i);
        if (i > 0 && !(table.entry(i - 1).key < e.key)) std::abort();
        if (e.references.size() % symtally::referenceCellWidth != 0 || e.references.empty()) std::abort();
    }
    return 0;
}
