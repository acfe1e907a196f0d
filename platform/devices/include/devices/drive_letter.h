// The PC's drives as the programs name them: the letters A: to D:.
#pragma once

namespace platform {

inline constexpr int driveCount = 4;
inline constexpr char lastDriveLetter = 'A' + driveCount - 1;

// The index of drive `letter` (0 for A:, either case), or -1 when the letter
// names none of the drives.
constexpr int driveIndex(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const int index = letter - 'A';
    return index >= 0 && index < driveCount ? index : -1;
}

}  // namespace platform
