// The search for the next byte of interest in a run of source bytes, eight
// bytes at a time: the passes spend most of their time walking over bytes
// that hold nothing for them.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace tagn {

namespace detail {

inline constexpr std::uint64_t everyByte(std::uint8_t byte) { return 0x0101010101010101ull * byte; }

// A high bit in each byte of `word` that equals `byte`. Bytes above the
// lowest match may be marked wrongly; the lowest mark is always right.
inline std::uint64_t matches(std::uint64_t word, std::uint8_t byte) {
    const std::uint64_t x = word ^ everyByte(byte);
    return (x - everyByte(0x01)) & ~x & everyByte(0x80);
}

}  // namespace detail

// The first byte in [from, to) that is one of `Wanted`, or `to`.
template <std::uint8_t... Wanted, typename Byte>
Byte* FindFirstOf(Byte* from, Byte* to) {
    static_assert(sizeof(Byte) == 1);
    static_assert(std::endian::native == std::endian::little, "the lowest address is the lowest byte of a word");
    while (to - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t found = (detail::matches(word, Wanted) | ...);
        if (found != 0) return from + std::countr_zero(found) / 8;
        from += 8;
    }
    while (from < to && ((*from != Wanted) && ...)) ++from;
    return from;
}

}  // namespace tagn
