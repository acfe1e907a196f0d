/*
 * Runs TAGN inside the test process on scratch folders mapped as drives A: and B:, with a memory
 * console fed from a key string. Also builds the console text that an ordinary run is expected to
 * produce.
 */
#include "support/tagn_folder.h"

#include "console/console.h"
#include "devices/drives.h"
#include "failure/failure_line.h"
#include "devices/fcb.h"

namespace tagn_test {

namespace {

// `text` with every `what` taken out.
std::string without(std::string text, const std::string& what) {
    // The search resumes where the match was erased, so a match formed by the erasure stays:
    // "aabb" without "ab" gives "ab".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

}  // namespace

TagnRun RunTagn(const ScratchFolder& folder, std::optional<std::string> argument, const std::string& keys,
                const std::string& outputName, const ScratchFolder* driveB, tagn::Numbering numbering) {
    platform::setProgramName("tagn");  // as runConsoleHost names it
    platform::Drives drives;
    drives.map('A', folder.str());
    if (driveB) drives.map('B', driveB->str());
    platform::FcbServices files(drives, 'A');
    platform::MemoryConsole console(keys);
    std::optional<std::string_view> arg;
    if (argument) arg = *argument;
    const tagn::Outcome outcome = tagn::RunTagn(console, files, arg, tagn::Choices{numbering});
    // The output file is read back after the run. Taking "<folder>/" out of the error text keeps
    // expected messages independent of where the scratch folder lives.
    return TagnRun{console.output(), folder.read(outputName), without(console.errors(), folder.str() + "/"),
                   outcome == tagn::Outcome::done};
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
}

std::string ConsoleOfRun(const std::string& labels, const std::string& substitutions,
                         const std::string& middle1, const std::string& middle2) {
    return std::string(banner) + "\r\n" + middle1 + "\r\nPass 1: " + labels +
           " labelled statement(s) found.\r\n" + middle2 + "\r\nPass 2: " + substitutions +
           " label(s) substituted.\r\n";
}

}  // namespace tagn_test
