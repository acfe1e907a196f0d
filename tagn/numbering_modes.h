// TAGN's two other directions: renumbering a numbered program in place,
// and writing it in label form (PROG.BAS -> PROG.TGS) for the translation
// back. Both read the text, binary and protected forms and write text.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "devices/fcb.h"
#include "host/host.h"
#include "tagn/driver.h"
#include "tagn/renumbering.h"

namespace tagn {

// `argument`: the program's name (extension .BAS when none is given);
// `hostPath`: it came as a host path. `ask`: ask before a file is
// overwritten (else go ahead, as --yes says).
Outcome RunRenumber(platform::Console& console, const platform::FcbServices& files, std::string_view argument,
                    bool hostPath, const RenumberPlan& plan, bool ask);

Outcome RunLabels(platform::Console& console, const platform::FcbServices& files, std::string_view argument,
                  bool hostPath, bool ask);

// The options of these modes, for TAGN's list of its own options.
std::vector<platform::ProgramOption> NumberingOptions();

// Runs --renumber or --labels when the options ask for one, and gives the
// exit status; nothing when they ask for neither. `choices` holds --start
// and --step as given, and whether the name came as a host path.
std::optional<int> RunNumberingMode(platform::Console& console, const platform::FcbServices& files,
                                    const platform::HostOptions& options, const std::optional<std::string>& argument,
                                    const Choices& choices);

}  // namespace tagn
