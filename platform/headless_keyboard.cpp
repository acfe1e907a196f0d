/*
 * Serves keys from the vector alone: readKey takes them in order and ends the program with
 * endedStatus when none is left, while only keys marked ahead count as waiting or are thrown away
 * by discardTypeAhead.
 */
#include "platform/headless_keyboard.h"

#include "platform/pc.h"

namespace platform {

Key HeadlessKeyboard::readKey() {
    if (next_ >= keys_.size()) {
        ended_ = true;
        throw ProgramEnd{endedStatus};
    }
    return keys_[next_++].key;
}

bool HeadlessKeyboard::keyWaiting() {
    return next_ < keys_.size() && keys_[next_].ahead;
}

void HeadlessKeyboard::type(std::string_view text, bool ahead) {
    for (unsigned char c : text) press(Key::character(c), ahead);
}

void HeadlessKeyboard::discardTypeAhead() {
    while (keyWaiting()) ++next_;
}

}  // namespace platform
