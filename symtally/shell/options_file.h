// The options file TALLYOPT: one text line of three comma-separated values
// (program-name extension, default beginning line, default ending line),
// looked for on drives A: to D: and written back to the drive where it was
// found.
#pragma once
#include <string>

#include "symtally/shell/symtally.h"

namespace symtally {

inline constexpr const char* optionsFileName = "TALLYOPT";

// `dataDrive` becomes "A:" and the file is opened there; the error trap's
// drive search moves on to B:, C: and D: (and ends the program when the file
// is on none of them). Rows 7 to 24 are cleared, then the three values are
// read into `optExtension`, `optFirstLine`, `optLastLine`.
void LoadOptions(Symtally& s);

// Creates the file anew on `dataDrive` with the line of the three options.
// The old file is replaced only once the new one is written whole.
void SaveOptions(Symtally& s);

// The line of the file, without its line end. An extension that holds a
// comma, or begins with a double quote, is written in double quotes
// (without double quotes of its own) so that it reads back as one value.
std::string OptionsLine(const ProgramState& st);

}  // namespace symtally
