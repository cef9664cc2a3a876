// The tables a font's TrueType outlines change besides glyf and loca:
// maxp's maxima, head's extent, post without glyph names, and the side
// bearings that place each glyph by its new outline (hmtx and hhea, vmtx
// and vhea).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "prep/change.h"
#include "prep/glyf_builder.h"
#include "ttf/bytes.h"

namespace mivo {

// maxp version 1.0 for `maxp` (of either version), with the glyphs' maxima.
byte_buffer truetype_maxp(bytes maxp, const glyf_build& glyphs);

// head's extent and flags, and the loca format.
void set_truetype_head(byte_buffer& head, std::span<const glyph_box> boxes, bool long_offsets);

// post version 3: the header kept, the glyph names dropped. Empty for a
// table too short to have a header.
byte_buffer truetype_post(bytes post);

// Each glyph's left side bearing becomes its outline's xMin, and hhea's
// minima and maxima follow. Fields past the table's end stay unwritten.
void set_side_bearings(byte_buffer& hmtx, byte_buffer& hhea, std::span<const glyph_box> boxes);

// The y of each of `count` glyphs' vertical origin as a CFF font gives
// it: VORG's, or else the top of its CFF outline (`cff_y_max`) plus its
// top side bearing.
std::vector<std::int32_t> vertical_origins(std::size_t count, bytes vorg, bytes vmtx, bytes vhea,
                                           std::span<const std::int32_t> cff_y_max);

// Each glyph's top side bearing keeps its vertical origin over its new
// outline, and vhea's minima and maxima follow.
void set_top_bearings(byte_buffer& vmtx, byte_buffer& vhea, std::span<const glyph_box> boxes,
                      std::span<const std::int32_t> origins);

}  // namespace mivo
