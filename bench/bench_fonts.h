// Byte images of cmap subtables, cmap tables and whole fonts for the
// benchmarks: ordinary CJK-sized subtables and hostile ones whose naive
// walk would visit billions of codes.
#pragma once

#include <cstdint>
#include <vector>

#include "support/sfnt_builder.h"

namespace mivo::bench {

using test::byte_vector;

// Format 4 covering all of 0x0000-0xFFFF in 256 segments of 256 codes,
// every other one reading glyph words (idRangeOffset nonzero), the rest
// taking idDelta; ends with the 0xFFFF segment.
byte_vector format4_full_bmp();

// Format 4 with `segments` segments, each covering 0x0000-0xFFFF; odd
// segments read glyph words from one shared 65,536-word glyphIdArray,
// even ones take idDelta.
byte_vector format4_hostile(unsigned segments);

// Format 2 laid out like a Shift_JIS font: lead bytes 0x81-0x9F and
// 0xE0-0xFC, trail bytes 0x40-0xFC, single bytes through subheader 0.
byte_vector format2_sjis();

// Format 2 whose high bytes 1..255 each lead to their own subheader of
// 65,535 entries (first code 0), all reading one shared glyph array.
byte_vector format2_hostile();

// A cmap table with one (platform 3, `encoding`) record for `subtable`;
// the subtable starts at offset 12.
byte_vector cmap_with(const byte_vector& subtable, std::uint16_t encoding = 1);
constexpr std::size_t cmap_subtable_offset = 12;

// An sfnt file: offset table, directory, a `name` table with a
// Macintosh family name, and `cmap`.
byte_vector font_with(const byte_vector& cmap);

}  // namespace mivo::bench
