// The label table: up to 256 labels, each with the line index of the line
// it marks, in the order in which their definitions stand in the source.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tagn {

inline constexpr std::size_t labelTableSize = 256;
inline constexpr std::size_t labelLength = 16;  // the "!" included

// A label, "!" first, padded on the right with blanks.
using LabelField = std::array<std::uint8_t, labelLength>;

struct LabelEntry {
    LabelField label{};
    std::uint16_t lineIndex = 0;
    std::uint32_t fileLine = 0;  // where the definition stands in the file, for reports
};

using LabelTable = std::array<LabelEntry, labelTableSize>;

// The bytes that end a label: blank, comma, colon and apostrophe (and the
// line end). Both passes end labels at the same bytes, so that every
// reference finds its definition.
inline bool IsLabelTerminator(std::uint8_t byte) {
    return byte == '\r' || byte == '\n' || byte == ' ' || byte == ',' || byte == ':' ||
           byte == '\'';
}

inline LabelField BlankLabel() {
    LabelField field;
    field.fill(' ');
    return field;
}

}  // namespace tagn
