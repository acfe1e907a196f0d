// The source image: the whole label source, loaded once into a work area of
// 65,536 bytes and read by both passes. The text in it ends at its first
// end-of-file byte.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tagn {

inline constexpr std::size_t sourceImageSize = 65536;
inline constexpr std::uint8_t endOfFileByte = 0x1A;

using SourceImage = std::array<std::uint8_t, sourceImageSize>;

}  // namespace tagn
