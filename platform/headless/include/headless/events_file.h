// The events file: one line for each event of the platform, in order, in
// the words `Pc::events()` keeps them in ("tone 50 3", "beep",
// "settime 10:15:00", "exec PATH", "stop", "exit 0"). Every end of a
// program writes "exit STATUS" as its last line; a stop writes "stop" and
// then "exit 1"; a start of another program writes "exec PATH" last.
#pragma once
#include <string>
#include <vector>

namespace platform {

std::string eventsFileText(const std::vector<std::string>& events);

}  // namespace platform
