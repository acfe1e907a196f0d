// Reading and writing the options file TALLYOPT.
#include "symtally/shell/options_file.h"

#include <array>

#include "devices/text_file.h"
#include "symtally/shell/error_trap.h"
#include "symtally/shell/services.h"

namespace symtally {

namespace {

char driveLetter(const ProgramState& st) { return st.dataDrive.empty() ? 'A' : st.dataDrive[0]; }

// A failure the error trap does not resume from ends the program there; a
// decision that comes back anyway cannot be acted on, so the program stops.
void failed(Symtally& s, int code, int place) {
    if (ErrorTrap(s, code, place) != TrapDecision::resume) s.pc.stop();
}

std::string fileValue(const std::string& value) {
    if (value.find(',') == std::string::npos && (value.empty() || value[0] != '"')) return value;
    std::string quoted = "\"";
    for (char c : value)
        if (c != '"') quoted += c;
    return quoted + "\"";
}

}  // namespace

void LoadOptions(Symtally& s) {
    ProgramState& st = s.st;
    st.dataDrive = "A:";
    platform::TextFileReader file;
    for (;;) {
        const int code = file.open(s.drives, driveLetter(st), optionsFileName);
        if (code == platform::fileError::none) break;
        failed(s, code, place::openOptions);  // the drive search moved `dataDrive` on
    }

    ClearRowsFrom(s, 7);

    const std::array<std::string*, 3> values{&st.optExtension, &st.optFirstLine, &st.optLastLine};
    for (std::string* value : values) {
        const int code = file.readItem(*value);
        if (code != platform::fileError::none) {
            file.close();
            failed(s, code, place::readOptions);
        }
    }
    file.close();
}

std::string OptionsLine(const ProgramState& st) {
    return fileValue(st.optExtension) + "," + st.optFirstLine + "," + st.optLastLine;
}

void SaveOptions(Symtally& s) {
    platform::TextFileWriter file;
    int code = file.create(s.drives, driveLetter(s.st), optionsFileName);
    if (code == platform::fileError::none) code = file.write(OptionsLine(s.st) + "\r\n");
    if (code == platform::fileError::none) code = file.close();
    if (code != platform::fileError::none) failed(s, code, place::saveOptions);
}

}  // namespace symtally
