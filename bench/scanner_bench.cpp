// Speed of SYMTALLY's source scanner with the reference table: a generated
// BASIC program of about 1 MB that names 1,499 distinct symbols (the table's
// whole size), scanned line by line; and one addReference at 1,499 keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devices/drives.h"
#include "headless/headless_keyboard.h"
#include "pc/pc.h"
#include "devices/printer.h"
#include "devices/byte_file.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/reference_table.h"
#include "symtally/engine/reserved_words.h"
#include "symtally/engine/source_scanner.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"
#include "symtally/shell/symtally.h"

namespace {

namespace fs = std::filesystem;

// The scanner and the table alone: a host that shows no progress, as a
// batch run's does.
class QuietHost : public symtally::EngineHost {
public:
    explicit QuietHost(platform::Printer& printer) : printer_(printer) {}
    bool showsProgress() const override { return false; }
    void progress(std::string_view) override {}
    void stopCheck() override {}
    symtally::FailureDecision failure(int, int, const std::string&) override { throw platform::ProgramEnd{1}; }
    std::string timeOfDay() override { return "10:15:20"; }
    std::string todayDate() override { return "12/05/83"; }
    platform::Printer& printer() override { return printer_; }

private:
    platform::Printer& printer_;
};

// The name of symbol `i`: two letters and digits, never a reserved word.
std::string symbolName(int i) {
    std::string name = "Q";
    name += static_cast<char>('A' + i % 26);
    name += std::to_string(i);
    return name;
}

// About `bytes` of program text: lines of four assignments over the symbols
// in turn (1,498 of them), with a GOTO to line 1 every tenth line: 1,499
// keys in all.
std::string generateProgram(std::size_t bytes) {
    std::string text;
    int line = 1, next = 0;
    while (text.size() < bytes) {
        std::string l = std::to_string(line) + " ";
        for (int k = 0; k < 4; ++k) {
            l += symbolName(next % 1498) + " = " + symbolName((next + 1) % 1498) + " + 1 : ";
            ++next;
        }
        l += line % 10 == 0 ? "GOTO 1" : "REM";
        text += l + "\r\n";
        ++line;
    }
    return text;
}

struct Rig {
    fs::path folder;
    platform::HeadlessKeyboard keys;  // none: a wait for a key ends the run
    platform::Pc pc{keys};
    platform::Drives drives;
    platform::Printer printer{"/dev/null", {}};
    std::unique_ptr<symtally::Symtally> sym;
    std::unique_ptr<symtally::EngineState> engine = std::make_unique<symtally::EngineState>();
    std::size_t programBytes = 0;

    Rig() {
        std::string pattern = (fs::temp_directory_path() / "scanner-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) std::abort();
        folder = buffer.data();
        drives.map('A', folder.string());
        sym = std::make_unique<symtally::Symtally>(symtally::Symtally{pc, printer, drives, {}});
        sym->st.dataDrive = "A:";
        fs::copy_file(DELIVERED_WORDS_FILE, folder / "TALLYWDS.DAT");
        symtally::LoadReservedWords(*sym, engine->words);
        const std::string program = generateProgram(1 << 20);
        programBytes = program.size();
        std::ofstream(folder / "BIG.BAS", std::ios::binary) << program;
    }
    ~Rig() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void ScanOneMegabyte(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        symtally::clearTable(rig.engine->table);
        platform::ByteFileReader file;
        if (file.open(rig.drives, 'A', "BIG.BAS") != platform::fileError::none) std::abort();
        symtally::ProgramReader source(file);
        QuietHost host(rig.printer);
        try {
            symtally::SourceScanner(host, *rig.engine).scan(source, "1", "65529");
        } catch (const platform::ProgramEnd&) {
            std::string screen;
            for (int r = 0; r < 25; ++r) screen += rig.pc.screen.rowText(r) + "\n";
            state.SkipWithError(("the scan stopped:\n" + screen).c_str());
            break;
        }
        benchmark::DoNotOptimize(rig.engine->table.symbolCount);
    }
    if (rig.engine->table.symbolCount != 1499) state.SkipWithError("the table does not hold 1,499 keys");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rig.programBytes));
    state.counters["keys"] = rig.engine->table.symbolCount;
}
BENCHMARK(ScanOneMegabyte)->Unit(benchmark::kMillisecond);

// One reference added to a table that already holds 1,499 keys: a key in
// the middle, an existing one (its cell appended).
void AddReferenceAt1499Keys(benchmark::State& state) {
    auto table = std::make_unique<symtally::ReferenceTable>();
    for (int i = 0; i < 1499; ++i) symtally::addReference(*table, symbolName(i), 10);
    const std::string key = symbolName(749);
    long line = 0;
    for (auto _ : state) {
        // The table takes 1,000,000 references in all; past them every
        // call would fail at once.
        if (table->referenceCount >= symtally::maxReferenceCells) {
            state.PauseTiming();
            symtally::clearTable(*table);
            for (int i = 0; i < 1499; ++i) symtally::addReference(*table, symbolName(i), 10);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(symtally::addReference(*table, key, static_cast<double>(++line % 65000)));
    }
}
BENCHMARK(AddReferenceAt1499Keys);

// 1,499 new keys into an emptied table, in an order that puts each in a
// place of its own: every insertion, the largest moves included.
void FillTableWith1499Keys(benchmark::State& state) {
    auto table = std::make_unique<symtally::ReferenceTable>();
    for (auto _ : state) {
        symtally::clearTable(*table);
        for (int i = 0; i < 1499; ++i) symtally::addReference(*table, symbolName(1498 - i), 10);
        benchmark::DoNotOptimize(table->symbolCount);
    }
}
BENCHMARK(FillTableWith1499Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
