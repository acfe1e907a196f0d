// The keyboard of headless mode: the keys of a key script, typed with
// fixed timing so that a run never depends on the host's speed.
//
// A plain key is typed at the moment the program waits for it: a test for a
// waiting key finds none, and discarding typed-ahead keys discards nothing.
// A key marked <Ahead> is typed as soon as the key before it has been read
// (or at the start): a test finds it waiting, and discarding throws it away.
// Several marked keys in a row are all typed ahead together.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/key_script.h"
#include "pc/keyboard.h"

namespace platform {

class HeadlessKeyboard : public Keyboard {
public:
    HeadlessKeyboard() = default;
    explicit HeadlessKeyboard(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}
    // The keys of a script's text, read as they are needed; the text has
    // been checked (checkKeyScript).
    static HeadlessKeyboard fromText(std::string scriptText) {
        HeadlessKeyboard keyboard;
        keyboard.text_ = std::make_unique<const std::string>(std::move(scriptText));
        keyboard.reader_.emplace(*keyboard.text_);
        return keyboard;
    }

    // More keys at the end of the script, as tests and fuzz targets feed
    // them: one key, or a plain character key for each byte of `text`.
    void press(Key key, bool ahead = false) { keys_.push_back({key, ahead}); }
    void type(std::string_view text, bool ahead = false);
    // How many keys of the script are still to be read.
    std::size_t keysLeft() const { return keys_.size() - next_; }

    // The next key of the script. When none is left the program ends here
    // with exit status 3 (`scriptEnded()` then tells the host why).
    Key readKey() override;
    bool keyWaiting() override;
    void discardTypeAhead() override;

    bool scriptEnded() const { return ended_; }
    // The exit status of a run whose script ran out while it waited.
    static constexpr int endedStatus = 3;

private:
    // The key to come, nothing at the end; `advance` passes it.
    const ScriptKey* peek();
    void advance();

    std::vector<ScriptKey> keys_;
    std::size_t next_ = 0;
    std::unique_ptr<const std::string> text_;
    std::optional<KeyScriptReader> reader_;
    std::optional<ScriptKey> peeked_;
    bool ended_ = false;
};

}  // namespace platform
