// The byte order of BTRON font files: every multi-byte field of the
// header and the block is little-endian, whatever the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ttf/bytes.h"

namespace mivo {

inline void put_le16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void put_le32(std::uint8_t* at, std::uint32_t value) {
    put_le16(at, static_cast<std::uint16_t>(value & 0xFFFF));
    put_le16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

// 0 when the field does not lie inside `b`.
constexpr std::uint16_t get_le16(bytes b, std::size_t offset) {
    if (!fits(b, offset, 2)) return 0;
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}
constexpr std::uint32_t get_le32(bytes b, std::size_t offset) {
    return get_le16(b, offset) | (std::uint32_t{get_le16(b, offset + 2)} << 16);
}

}  // namespace mivo
