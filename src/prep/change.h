// What a copy changes in its font, one record per change, in the order
// made. The planner returns them; the program prints them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivo {

enum class change_kind {
    member_taken,     // a font of a collection
    already_converts, // mivo converts the font as it stands
    record_dropped,
    record_refiled,
    subtable_built,
    cmap_kept,        // no Unicode mapping, but mivo converts the font
    name_added,
    name_missing,     // no family name for the BTRON header
    names_sorted,
    table_dropped,
};

struct change {
    change_kind kind;
    std::string text;  // one line, without the leading "* "
};

using change_list = std::vector<change>;

// The bytes a copy writes in place of an original table.
using byte_buffer = std::vector<std::uint8_t>;

inline void put_be16(byte_buffer& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void put_be32(byte_buffer& out, std::uint32_t value) {
    put_be16(out, static_cast<std::uint16_t>(value >> 16));
    put_be16(out, static_cast<std::uint16_t>(value));
}

inline void set_be32(byte_buffer& out, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

}  // namespace mivo
