/*
 * Joins the event lines into the file's text, each followed by LF; no events give an empty text.
 */
#include "headless/events_file.h"

namespace platform {

std::string eventsFileText(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& e : events) text += e + '\n';
    return text;
}

}  // namespace platform
