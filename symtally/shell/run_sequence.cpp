// The run sequence: every program of the run list in turn, each closed by a
// form feed, then one more form feed and the end of the program.
#include "symtally/shell/run_sequence.h"

#include <memory>

#include "devices/byte_file.h"
#include "devices/host_notes.h"
#include "symtally/engine/engine_state.h"
#include "symtally/engine/printing.h"
#include "symtally/engine/program_listing.h"
#include "symtally/engine/program_reader.h"
#include "symtally/shell/error_trap.h"
#include "symtally/shell/reserved_word_file.h"
#include "symtally/shell/screen_engine_host.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

// Where a program of the run list is on the host, or would be.
std::string hostPathOf(const platform::Drives& drives, char drive, const std::string& name) {
    if (const auto path = drives.existing(drive, name)) return *path;
    std::string folder = drives.folder(drive);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace

void RunSequence(Symtally& s, RunList& runList, const std::string& programDrive) {
    auto engine = std::make_unique<EngineState>();
    LoadReservedWords(s, engine->words);
    engine->checkJumps = s.st.checkJumps;
    ScreenEngineHost host(s);

    const char drive = programDrive.empty() ? 'A' : programDrive[0];
    for (int currentEntry = 1; currentEntry <= maxEntries; ++currentEntry) {
        const RunEntry& entry = runList[static_cast<std::size_t>(currentEntry)];
        if (entry.name == endOfListMarker) break;
        ShowEntryDisplay(s, runList, currentEntry);

        platform::ByteFileReader file;
        int code = file.open(s.drives, drive, entry.name);
        if (code == platform::fileError::none) {
            ProgramReader source(file);
            PrintProgramListing(host, *engine, source, entry);
        } else {
            // A missing program gets its printed notice in place of the
            // listing; any other failure ends the program in the trap. The
            // host's reason follows on standard error at the end.
            if (file.hostError() != 0)
                platform::noteHostFailure("program " + hostPathOf(s.drives, drive, entry.name), file.hostError());
            ErrorTrap(s, code, place::openSource, entry.name);
        }
        FormFeed(s);
        file.close();
    }

    // The last page leaves the printer; a printer that does not answer holds
    // the program here until it does.
    PrintFormFeedCharacter(host, place::finalFormFeed);
    RunService(s, service::endProgram);
    s.pc.exit(0);  // not reached: EndProgram ends the program
}

}  // namespace symtally
