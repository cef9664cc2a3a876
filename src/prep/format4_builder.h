// A cmap format 4 subtable built from a BMP mapping, in few bytes: each
// run of codes becomes a delta segment when its glyphs are consecutive,
// or shares a glyph array segment with its neighbours when that is
// smaller, and the closing 0xFFFF segment ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "prep/change.h"

namespace mivo {

// The glyph of each code from 0 to 0xFFFF; 0 for none. Code 0xFFFF is
// left out: the closing segment takes it.
using bmp_mapping = std::vector<std::uint16_t>;
constexpr std::size_t bmp_size = 0x10000;

// Appends the subtable to `out` and returns its segment count (the
// closing one included); 0, with `out` as it was, when the subtable
// would pass the 65,535 bytes its length field can tell.
std::size_t build_format4(const bmp_mapping& glyph_of, byte_buffer& out);

}  // namespace mivo
