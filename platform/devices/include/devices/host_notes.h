// Lines for the user at the end of a run, printed by the host once the
// terminal is given back:
//
// - the host's reason for a failure that the program itself can show only
//   in its DOS form (a failure code), on standard error as
//   "symtally: print file /x/y.prn: No such file or directory";
// - where the work went ("Listings appended to /home/u/symtally.prn"), on
//   standard output, after a run on the terminal.
//
// Each distinct line is printed once, in the order noted.
#pragma once
#include <string>
#include <vector>

namespace platform {

// `what` names the host object ("print file /x/y.prn"); `error` is an errno
// value, told in the host's words.
void noteHostFailure(const std::string& what, int error);
// The same with the reason in words ("no per-user folder: HOME is not set").
void noteHostFailure(const std::string& what, const std::string& reason);
void noteWorkDone(const std::string& line);

std::vector<std::string> takeHostFailures();
std::vector<std::string> takeWorkDone();

}  // namespace platform
