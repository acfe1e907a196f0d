/*
 * Serves script keys from one of two sources: the keys_ vector filled by the constructor, press
 * and type, or a KeyScriptReader over the owned script text when built by fromText. peek and
 * advance hide which source is in use, so readKey, keyWaiting and discardTypeAhead work the same
 * on both. Reading past the last key sets ended_ and throws ProgramEnd with endedStatus.
 */
#include "headless/headless_keyboard.h"

#include "pc/pc.h"

namespace platform {

const ScriptKey* HeadlessKeyboard::peek() {
    if (!reader_) return next_ < keys_.size() ? &keys_[next_] : nullptr;
    // At most one key is read ahead from the reader and held in peeked_ until advance drops it, so
    // repeated peeks read nothing more.
    if (!peeked_) peeked_ = reader_->next();
    return peeked_ ? &*peeked_ : nullptr;
}

void HeadlessKeyboard::advance() {
    if (reader_)
        peeked_.reset();
    else
        ++next_;
}

Key HeadlessKeyboard::readKey() {
    const ScriptKey* key = peek();
    if (!key) {
        ended_ = true;
        throw ProgramEnd{endedStatus};
    }
    const Key k = key->key;
    advance();
    return k;
}

bool HeadlessKeyboard::keyWaiting() {
    const ScriptKey* key = peek();
    return key && key->ahead;
}

void HeadlessKeyboard::type(std::string_view text, bool ahead) {
    // Each byte becomes a character key, including bytes 128 to 255, which stay unsigned.
    for (unsigned char c : text) press(Key::character(c), ahead);
}

void HeadlessKeyboard::discardTypeAhead() {
    while (keyWaiting()) advance();
}

}  // namespace platform
