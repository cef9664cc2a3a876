// A cmap format 4 subtable built from a BMP mapping, in few bytes: each
// run of codes becomes a delta segment when its glyphs are consecutive,
// or shares a glyph array segment with the runs next to it when that is
// smaller, and the closing 0xFFFF segment ends it. Every code a segment
// spans is mapped, a zero glyph word to glyph 0, so no segment spans an
// unmapped code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "prep/change.h"

namespace mivo {

// The glyph of each code from 0 to 0xFFFF, or `unmapped`. Glyph 0 (the
// font's missing glyph) is a mapping like any other: mivo writes 0 for
// it, and leaves an unmapped code's cell 0xFFFF. Code 0xFFFF is left out:
// the closing segment takes it.
using bmp_mapping = std::vector<std::uint32_t>;
constexpr std::size_t bmp_size = 0x10000;
constexpr std::uint32_t unmapped = 0x10000;

// A glyph other than the missing one.
constexpr bool has_glyph(std::uint32_t glyph) { return glyph != unmapped && glyph != 0; }

// Appends the subtable to `out` and returns its segment count (the
// closing one included); 0, with `out` as it was, when the subtable
// would pass the 65,535 bytes its length field can tell.
std::size_t build_format4(const bmp_mapping& glyph_of, byte_buffer& out);

}  // namespace mivo
