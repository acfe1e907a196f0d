// TALLYWDS.DAT is searched on drives A: to D: like the options file.
#include "symtally/shell/reserved_word_file.h"

#include "devices/text_file.h"
#include "symtally/shell/error_trap.h"
#include "symtally/shell/screen_engine_host.h"

namespace symtally {

void LoadReservedWords(Symtally& s, ReservedWordList& list) {
    platform::TextFileReader file;
    s.st.dataDrive = "A:";
    for (;;) {
        const char drive = s.st.dataDrive.empty() ? 'A' : s.st.dataDrive[0];
        int code = file.open(s.drives, drive, "TALLYWDS.DAT");
        if (code == platform::fileError::none) break;
        // A file that is on none of the drives ends the program in the trap.
        ErrorTrap(s, code, place::openWords);
    }
    ScreenEngineHost host(s);
    readReservedWords(host, file, list);
    file.close();
}

}  // namespace symtally
