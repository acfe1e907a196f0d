// One way for every program to say on standard error what failed:
//
//   symtally: print file /x/y.prn: No such file or directory
//   PROGRAM   WHAT                 REASON
//
// Whatever a line holds (a file name, an argument, a value read from a
// file), it reaches the user's terminal as plain text: control characters
// show as "?", so that no escape or bell in a name can move the cursor, set
// the terminal's title or ring; an option's value is cut to a length that
// fits a line.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The name the lines begin with; runHost and runConsoleHost set it from
// HostSpec.name before anything can fail.
void setProgramName(std::string_view name);
const std::string& programName();

// `text` with every control character shown as "?": the C0 controls, DEL,
// and the C1 controls (as a UTF-8 character or as a lone byte, which a
// Latin-1 terminal takes for one). Other bytes pass, so a name in UTF-8 or
// Latin-1 shows as the user wrote it.
std::string harmless(std::string_view text);

// The longest value that a message shows whole, in characters.
inline constexpr std::size_t shownValueLength = 80;

// An option's value or a path as a message shows it: harmless, and when it
// is longer than shownValueLength characters, its beginning and its end
// with "..." between them (the end of a path names the file).
std::string shownValue(std::string_view value);

// "PROGRAM: WHAT: REASON", harmless, without a line end.
std::string failureLine(std::string_view what, std::string_view reason);
// "PROGRAM: LINE", harmless, without a line end.
std::string programLine(std::string_view line);

// The same lines written to standard error at once, each with one write
// (retried when a signal interrupts it), so that lines of two processes
// never mix. `error` is an errno value, told in the host's words.
void sayFailure(std::string_view what, std::string_view reason);
void sayFailure(std::string_view what, int error);
void say(std::string_view line);
// A line made harmless already (by failureLine, programLine, or a parser
// that names the program itself), written as above.
void writeErrorLine(std::string_view line);

}  // namespace platform
