// The eight-bytes-at-a-time search must find exactly what a byte-by-byte
// walk finds: wherever the byte stands in a word, whatever stands around it
// (bytes one above or below a wanted byte, high bytes that upset the
// arithmetic), and at the very end of the range.
#include "tagn/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tagn {
namespace {

std::size_t walked(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == 0x1A) return i;
    return bytes.size();
}

TEST(FindFirstOf, FindsWhatAByteByByteWalkFinds) {
    const std::uint8_t fillers[] = {'A', 0x0E, 0x0C, 0x19, 0x1B, 0x80, 0xFF, 0x00, ' ', 0x8D};
    for (std::uint8_t filler : fillers)
        for (std::size_t size = 0; size <= 20; ++size)
            for (std::size_t at = 0; at <= size; ++at)
                for (std::uint8_t wanted : {std::uint8_t{'\r'}, std::uint8_t{'\n'}, std::uint8_t{0x1A}})
                    for (std::size_t from = 0; from <= std::min<std::size_t>(size, 9); ++from) {
                        std::vector<std::uint8_t> bytes(size, filler);
                        if (at < size) bytes[at] = wanted;
                        // A second one further on must not be taken instead.
                        if (at + 3 < size) bytes[at + 3] = '\n';
                        const std::uint8_t* found =
                            FindFirstOf<'\r', '\n', 0x1A>(bytes.data() + from, bytes.data() + bytes.size());
                        EXPECT_EQ(static_cast<std::size_t>(found - bytes.data()), walked(bytes, from))
                            << "filler " << int(filler) << " size " << size << " at " << at << " from " << from;
                    }
}

TEST(FindFirstOf, ReplacesTabsInPlaceThroughAWritablePointer) {
    std::vector<std::uint8_t> bytes = {'A', '\t', 'B', '\t', '\t', 'C', 'D', 'E', 'F', '\t', 'G', '\t'};
    for (std::uint8_t* tab = FindFirstOf<'\t'>(bytes.data(), bytes.data() + bytes.size());
         tab != bytes.data() + bytes.size(); tab = FindFirstOf<'\t'>(tab + 1, bytes.data() + bytes.size()))
        *tab = ' ';
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "A B  CDEF G ");
}

}  // namespace
}  // namespace tagn
