// The 128-byte header of a BTRON font file, laid out byte for byte,
// little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "ttf/bytes.h"

namespace mivo {

constexpr std::size_t font_header_size = 128;
constexpr std::uint16_t width_full = 257;  // ".zen"
constexpr std::uint16_t width_half = 258;  // ".han"

struct btronfontheader {
    std::array<std::uint8_t, font_header_size> bytes{};
};

// Fills the whole header: fixed fields, the code range of the block that
// follows, its width kind and the family name (the first Macintosh name
// ID 1 record, at most 20 bytes, each byte taken as JIS X 0201).
void make_fontheader(btronfontheader& header, std::uint16_t first_code, std::uint16_t last_code,
                     std::uint16_t width_kind, bytes name_table);

}  // namespace mivo
