// The arithmetic of writing an sfnt: table checksums and the binary
// search fields of the table directory and of cmap format 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ttf/bytes.h"

namespace mivo {

// Big-endian fields of tables being written: appended, or set in place.
inline void put_be16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
inline void put_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_be16(out, static_cast<std::uint16_t>(value >> 16));
    put_be16(out, static_cast<std::uint16_t>(value));
}
inline void set_be32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

// What head's checkSumAdjustment makes the whole file sum to.
constexpr std::uint32_t sfnt_checksum_magic = 0xB1B0AFBA;

// The sum of `data` taken as big-endian 32-bit words, the last word
// padded with zeros, modulo 2^32. Sums of consecutive pieces add up to
// the sum of the whole as long as every piece but the last has a length
// that is a multiple of 4.
std::uint32_t table_checksum(bytes data);

// searchRange, entrySelector and rangeShift for `count` units of
// `unit_size` bytes: 16 for table directory entries, 2 for format 4
// segments. All zero for no units.
struct binary_search_fields {
    std::uint16_t search_range = 0;
    std::uint16_t entry_selector = 0;
    std::uint16_t range_shift = 0;
};
binary_search_fields binary_search_header(unsigned count, unsigned unit_size);

}  // namespace mivo
