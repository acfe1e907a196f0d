// Diskette images built byte by byte, for the cases a real formatter cannot
// make: never-used entries (byte 1 is F6h), odd bytes in names, damaged
// chains, another media byte.
#pragma once
#include <cstdint>
#include <string>

namespace dirmend::testing {

class ImageBuilder {
public:
    static constexpr int imageBytes = 163840;

    // A freshly formatted 160K diskette: both tables begin FE FF FF, every
    // directory entry is E5 followed by F6 bytes (never used).
    ImageBuilder() : bytes_(imageBytes, '\0') {
        for (int copy = 0; copy < 2; ++copy) {
            set(table(copy) + 0, 0xFE);
            set(table(copy) + 1, 0xFF);
            set(table(copy) + 2, 0xFF);
        }
        for (int i = 0; i < 64; ++i) {
            set(entryAt(i), 0xE5);
            for (int b = 1; b < 32; ++b) set(entryAt(i) + b, 0xF6);
        }
    }

    // Entry i: an 11-byte name and extension as stored, an attribute and a
    // first cluster; the other bytes 0.
    ImageBuilder& file(int i, const std::string& name11, std::uint8_t attr, int firstCluster, std::uint32_t size = 0) {
        for (int b = 0; b < 32; ++b) set(entryAt(i) + b, 0);
        for (int b = 0; b < 11; ++b) set(entryAt(i) + b, b < static_cast<int>(name11.size()) ? name11[b] : ' ');
        set(entryAt(i) + 11, attr);
        set(entryAt(i) + 26, firstCluster & 0xFF);
        set(entryAt(i) + 27, (firstCluster >> 8) & 0xFF);
        for (int b = 0; b < 4; ++b) set(entryAt(i) + 28 + b, (size >> (8 * b)) & 0xFF);
        return *this;
    }

    // Table entry n set to value in both copies (or only in copy 0 or 1).
    ImageBuilder& fat(int n, int value, int onlyCopy = -1) {
        for (int copy = 0; copy < 2; ++copy) {
            if (onlyCopy >= 0 && copy != onlyCopy) continue;
            const int p = table(copy) + n + n / 2;
            unsigned w = byte(p) | (byte(p + 1) << 8);
            if (n % 2 == 0) w = (w & 0xF000u) | (value & 0xFFF);
            else w = (w & 0x000Fu) | ((value & 0xFFF) << 4);
            set(p, w & 0xFF);
            set(p + 1, w >> 8);
        }
        return *this;
    }

    // A chain of clusters, each pointing to the next, the last one 0xFFF.
    ImageBuilder& chain(std::initializer_list<int> clusters) {
        const int* c = clusters.begin();
        for (; c + 1 != clusters.end(); ++c) fat(*c, *(c + 1));
        fat(*c, 0xFFF);
        return *this;
    }

    ImageBuilder& raw(int offset, std::uint8_t value) {
        set(offset, value);
        return *this;
    }

    // Fills the 512 bytes of cluster c's sector with `value`.
    ImageBuilder& sector(int c, std::uint8_t value) {
        for (int b = 0; b < 512; ++b) set((c + 5) * 512 + b, value);
        return *this;
    }

    const std::string& bytes() const { return bytes_; }

    static constexpr int table(int copy) { return 512 * (1 + copy); }
    static constexpr int entryAt(int i) { return 3 * 512 + 32 * i; }

private:
    std::string bytes_;
    void set(int offset, unsigned value) { bytes_.at(static_cast<std::size_t>(offset)) = static_cast<char>(value & 0xFF); }
    unsigned byte(int offset) const { return static_cast<std::uint8_t>(bytes_.at(static_cast<std::size_t>(offset))); }
};

}  // namespace dirmend::testing
