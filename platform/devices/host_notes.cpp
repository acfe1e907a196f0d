/*
 * Gathers host failure messages and lines of work done into two lists shared across calls. Each
 * list keeps a line only once, in first-noted order. A take call hands its list over and leaves it
 * empty.
 */
#include "devices/host_notes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::vector<std::string> failures, workDone;

void addOnce(std::vector<std::string>& lines, std::string line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
}

}  // namespace

// `error` is an errno value, put into words by strerror.
void noteHostFailure(const std::string& what, int error) { addOnce(failures, what + ": " + std::strerror(error)); }

void noteHostFailure(const std::string& what, const std::string& reason) { addOnce(failures, what + ": " + reason); }

void noteWorkDone(const std::string& line) { addOnce(workDone, line); }

std::vector<std::string> takeHostFailures() { return std::exchange(failures, {}); }

std::vector<std::string> takeWorkDone() { return std::exchange(workDone, {}); }

}  // namespace platform
