// Bringing an erased file back as bytes: its clusters read from the whole
// diskette, laid as the grade takes them (see erased_files.h).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dirmend/erased_files.h"

namespace dirmend {

// The most an erased file can hold: every cluster of the data area.
inline constexpr std::uint32_t largestFile = dataClusterCount * Diskettes::sectorBytes;

// Exactly `file.size` bytes (at most largestFile): each cluster of the file
// that is still free as the diskette holds it, zeros for a missing stretch.
std::vector<std::uint8_t> erasedContent(const ErasedFile& file, const DisketteImage& image);

// The missing stretches as bytes of the file: "bytes 1024 to 2047 and 4096
// to 4200".
std::string missingBytes(const ErasedFile& file);

// What `dirmend --undelete N --to PATH` does with the whole diskette
// `image`: the bytes to write (none for a LOST file or an entry that is not
// erased) and the lines that tell the user what came back and what did not.
struct Undeleted {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool whole = false;     // GOOD: every byte came back
    bool unusable = false;  // the diskette's layout is not the 160K one
    std::vector<std::string> notes;
};
Undeleted undeleteErased(const DisketteImage& image, int index);

// NAME.EXT of an entry, its blanks dropped, its bytes as UTF-8 glyphs (an
// erased name begins with a sigma).
std::string shownName(std::span<const std::uint8_t, entryBytes> e);

}  // namespace dirmend
