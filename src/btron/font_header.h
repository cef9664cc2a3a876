// The 128-byte header of a BTRON font file, laid out byte for byte,
// little-endian. The offsets and fixed values below are the one
// description of it, for the writer and for the reader alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ttf/bytes.h"

namespace mivo {

constexpr std::size_t font_header_size = 128;
constexpr std::uint16_t width_full = 257;  // ".zen"
constexpr std::uint16_t width_half = 258;  // ".han"

// Field offsets; every field not listed is zero.
constexpr std::size_t magic_at = 0;             // 32 bits
constexpr std::size_t face_name_at = 10;        // 12 characters
constexpr std::size_t family_name_at = 60;      // family_name_length characters
constexpr std::size_t first_code_at = 100;      // 16 bits
constexpr std::size_t last_code_at = 102;       // 16 bits
constexpr std::size_t width_kind_at = 104;      // 16 bits: width_full or width_half
constexpr std::size_t fixed_word_at = 110;      // 16 bits: fixed_word
constexpr std::size_t header_length_at = 120;   // 32 bits: font_header_size, where the block begins
constexpr int family_name_length = 20;

constexpr std::uint32_t font_header_magic = 0x60C60021;
constexpr std::uint16_t fixed_word = 259;
// The face name: the three characters of "Mincho-tai" in JIS X 0208.
constexpr std::array<std::uint16_t, 3> face_name_codes{0x4C40, 0x442B, 0x424E};

struct btronfontheader {
    std::array<std::uint8_t, font_header_size> bytes{};
};

// Fills the whole header: fixed fields, the code range of the block that
// follows, its width kind and the family name (the first Macintosh name
// ID 1 record, at most 20 bytes, each byte taken as JIS X 0201).
void make_fontheader(btronfontheader& header, std::uint16_t first_code, std::uint16_t last_code,
                     std::uint16_t width_kind, bytes name_table);

}  // namespace mivo
