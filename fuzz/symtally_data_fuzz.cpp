// SYMTALLY's two data files from arbitrary bytes: the options file TALLYOPT
// and the reserved-word list TALLYWDS.DAT, read by the text-file reader's
// items and lines and by the program's own loaders. The input is the options
// file, then "@@" and the word list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/symtally_rig.h"
#include "devices/text_file.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/options_file.h"

namespace {

fuzzing::SymtallyRig& rig() {
    static fuzzing::SymtallyRig* r = new fuzzing::SymtallyRig;
    return *r;
}

// Every read takes at least one byte or reports the end; more calls than
// bytes (and a few for the end) mean a reader that stands still.
void readAll(fuzzing::SymtallyRig& r, std::size_t bytes, bool items) {
    platform::TextFileReader file;
    if (file.open(r.drives, 'A', symtally::optionsFileName) != platform::fileError::none) std::abort();
    std::string value;
    for (std::size_t calls = 0;; ++calls) {
        if (calls > bytes + 4) std::abort();
        const int code = items ? file.readItem(value) : file.readLine(value);
        if (code == platform::fileError::pastEnd) break;
        if (code != platform::fileError::none) std::abort();
        if (value.size() > 255) std::abort();
    }
}

// Values that the file can carry unchanged: no line end or end-of-file byte,
// no leading blank (blanks before a value are skipped), and for the two line
// numbers nothing that would split or quote them.
bool plain(const std::string& v) {
    return v.find_first_of("\r\n\x1a") == std::string::npos && (v.empty() || v[0] != ' ');
}
bool plainExtension(const std::string& v) {
    return plain(v) && !(v.find(',') != std::string::npos && v.find('"') != std::string::npos);
}
bool plainNumber(const std::string& v) { return plain(v) && v.find_first_of(",\"") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::SymtallyRig& r = rig();
    r.fresh();
    const auto [options, words] = fuzzing::cutAt(std::string_view(reinterpret_cast<const char*>(data), size), "@@");
    r.put(symtally::optionsFileName, options);
    r.put("TALLYWDS.DAT", words);

    readAll(r, options.size(), true);
    readAll(r, options.size(), false);

    bool loaded = false;
    try {
        symtally::LoadOptions(*r.sym);
        loaded = true;
    } catch (const platform::ProgramEnd&) {
    }
    if (loaded) {
        // What was read is written back so that it reads the same.
        const symtally::ProgramState before = r.sym->st;
        if (plainExtension(before.optExtension) && plainNumber(before.optFirstLine) &&
            plainNumber(before.optLastLine)) {
            try {
                symtally::SaveOptions(*r.sym);
                symtally::LoadOptions(*r.sym);
            } catch (const platform::ProgramEnd&) {
                std::abort();  // the saved file could not be read back
            }
            if (r.sym->st.optExtension != before.optExtension) std::abort();
        }
    }

    r.fresh();
    auto list = std::make_unique<symtally::ReservedWordList>();
    try {
        symtally::LoadReservedWords(*r.sym, *list);
    } catch (const platform::ProgramEnd&) {
        return 0;
    }
    for (int letter = 0; letter < 26; ++letter) {
        const int start = list->letterStart[static_cast<std::size_t>(letter)];
        if (start < 1 || start > symtally::maxReservedWords + 1) std::abort();
    }
    return 0;
}
