#include "tagn/output_blocks.h"

#include <span>

namespace tagn {

void OutputBlocks::endLine(std::uint16_t substitutions) {
    put('\r');
    put('\n');
    ++linesEnded_;
    if (failed_) return;
    lineEnds_[lineEndsHeld_++] = LineEnd{static_cast<std::uint32_t>(held_), substitutions};
    if (lineEndsHeld_ == lineEnds_.size()) flush();
}

void OutputBlocks::flush() {
    if (failed_ || held_ == 0) return;
    const platform::FcbFile::WriteResult written = file_.writeBlock(std::span(bytes_.data(), held_));
    // Every line that ended within the bytes that reached the file is whole.
    for (std::size_t i = 0; i < lineEndsHeld_ && lineEnds_[i].end <= written.records; ++i) {
        ++linesWritten_;
        wholeBytes_ = fileBytes_ + lineEnds_[i].end;
        substitutionsWritten_ = lineEnds_[i].substitutions;
    }
    fileBytes_ += written.records;
    held_ = 0;
    lineEndsHeld_ = 0;
    if (written.code != 0) {
        failed_ = true;
        failure_ = file_.failure();
        // A part of a line that reached the file goes again.
        if (fileBytes_ != wholeBytes_) file_.truncate(static_cast<std::uint32_t>(wholeBytes_));
    }
}

}  // namespace tagn
