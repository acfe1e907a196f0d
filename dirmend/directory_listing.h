// The directory listing: all 64 directory slots, erased and hidden entries
// included, four to a screen row beside their file numbers.
#pragma once
#include <array>

#include "dirmend/dirmend.h"

namespace dirmend {

inline constexpr int recordChars = 20;
inline constexpr int listingChars = entryCount * recordChars;  // 1,280
using ListingText = std::array<std::uint8_t, listingChars>;

// The 64 records of the work buffer's directory: the file number in two
// characters, two blanks, the entry's name and extension bytes as they stand
// (11 blanks for a never-used entry), five blanks; every "$" a blank.
ListingText buildListing(const WorkBuffer& work);

// Clears the screen, reads the diskette into the work buffer and shows every
// entry, then waits for a key. False when the diskette could not be read (the
// read-error message has been shown and a key taken).
bool directoryListing(Dirmend& d);

}  // namespace dirmend
