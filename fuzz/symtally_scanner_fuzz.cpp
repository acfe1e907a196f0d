// SYMTALLY's cross-reference run on arbitrary program text: the source
// scanner with the reference table, then the printed listing, its
// statistics and the check of its line references, for the range named by
// the input. The input is the beginning line text, a newline, the ending
// line text, a newline, then the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/support/symtally_rig.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/program_listing.h"
#include "symtally/engine/reference_table.h"
#include "devices/byte_file.h"
#include "symtally/engine/program_reader.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"

namespace {

struct ScannerRig {
    fuzzing::SymtallyRig r;
    symtally::ReservedWordList words;
    ScannerRig() {
        r.put("TALLYWDS.DAT", fuzzing::readWhole(DELIVERED_WORDS_FILE));
        symtally::LoadReservedWords(*r.sym, words);
    }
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
    s.r.fresh();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    symtally::RunEntry entry;
    entry.name = "PROG.BAS";
    entry.beginningLineText = std::string(takeLine(text).substr(0, 5));
    entry.endingLineText = std::string(takeLine(text).substr(0, 5));
    s.r.put(entry.name, text);

    auto engine = std::make_unique<symtally::EngineState>();
    engine->words = s.words;
    engine->checkJumps = true;  // the listing ends with the check of its line references
    platform::ByteFileReader file;
    if (file.open(s.r.drives, 'A', entry.name) != platform::fileError::none) std::abort();
    symtally::ProgramReader source(file);
    symtally::ScreenEngineHost host(*s.r.sym);
    try {
        symtally::PrintProgramListing(host, *engine, source, entry);
    } catch (const platform::ProgramEnd&) {
        // the table full, or a failure the error trap stops at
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
