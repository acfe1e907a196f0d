// The output program written in blocks, with the outcome of a full diskette
// exactly as if every line had been written by itself: the file ends with
// the last line that reached it whole, and only the substitutions of the
// lines written count.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "devices/fcb.h"
#include "tagn/byte_search.h"

namespace tagn {

class OutputBlocks {
public:
    explicit OutputBlocks(platform::FcbFile& file) : file_(file) {}

    void put(std::uint8_t byte) {
        if (held_ == bytes_.size()) flush();
        if (!failed_) bytes_[held_++] = byte;
        ++total_;
    }
    void put(std::string_view text) {
        for (char c : text) put(static_cast<std::uint8_t>(c));
    }
    // Puts `length` bytes of the source at `from`, each TAB as a blank.
    void putSource(const std::uint8_t* from, std::size_t length) {
        while (length > 0) {
            if (held_ == bytes_.size()) flush();
            const std::size_t room = bytes_.size() - held_;
            const std::size_t part = length < room ? length : room;
            if (!failed_) {
                std::uint8_t* to = bytes_.data() + held_;
                std::memcpy(to, from, part);
                for (std::uint8_t* tab = FindFirstOf<'\t'>(to, to + part); tab != to + part;
                     tab = FindFirstOf<'\t'>(tab + 1, to + part))
                    *tab = ' ';
                held_ += part;
            }
            total_ += part;
            from += part;
            length -= part;
            if (failed_) {
                total_ += length;
                return;
            }
        }
    }
    // Bytes put so far (those dropped after a failed write included).
    std::uint64_t total() const { return total_; }

    // Ends a line with CR LF. `substitutions`: the substitution count once
    // this line is written.
    void endLine(std::uint16_t substitutions);

    // Writes every byte held. After a failed write nothing more is written:
    // the file is cut back to its last whole line.
    void flush();

    // True while no line that has ended failed to reach the file. Checked
    // before anything is shown about the current line: a line before it
    // that could not be written would have ended the work there.
    bool earlierLinesWritten() const { return !failed_ || linesWritten_ == linesEnded_; }
    bool failed() const { return failed_; }
    // The substitution count of the lines that reached the file whole.
    std::uint16_t substitutionsWritten() const { return substitutionsWritten_; }
    // The host's reason for the failed write.
    const std::string& failure() const { return failure_; }

private:
    static constexpr std::size_t blockBytes = 32768;
    static constexpr std::size_t maxLineEnds = 4096;

    struct LineEnd {
        std::uint32_t end;  // offset in the block after the line's LF
        std::uint16_t substitutions;
    };

    platform::FcbFile& file_;
    std::array<std::uint8_t, blockBytes> bytes_{};
    std::size_t held_ = 0;
    std::array<LineEnd, maxLineEnds> lineEnds_{};
    std::size_t lineEndsHeld_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t fileBytes_ = 0;   // bytes that reached the file
    std::uint64_t wholeBytes_ = 0;  // the file's bytes up to its last whole line
    std::size_t linesEnded_ = 0;
    std::size_t linesWritten_ = 0;
    std::uint16_t substitutionsWritten_ = 0;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace tagn
