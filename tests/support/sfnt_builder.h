// Builds sfnt font files in memory for tests: offset table, directory,
// `name` and `cmap` tables with subtables of any format, well formed or
// deliberately malformed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ttf/sfnt_layout.h"

namespace mivo::test {

using byte_vector = std::vector<std::uint8_t>;

// Big-endian appenders and setters, the writer's own.
using mivo::put_be16;
using mivo::put_be32;
using mivo::set_be32;

// One `name` record; `data` is stored as given (bytes, not decoded).
struct name_entry {
    std::uint16_t platform = 1;
    std::uint16_t encoding = 0;
    std::uint16_t language = 0;
    std::uint16_t name_id = 1;
    std::string data;
};

// A format 0 name table: header, records, string storage in record order.
byte_vector name_table(const std::vector<name_entry>& records);

// Format 0 subtable: one glyph byte per code 0..255.
byte_vector cmap_format0(const std::array<std::uint8_t, 256>& glyphs);

// Format 2 subtable, fields exactly as given (keys are stored as is, so
// they are subheader index × 8 in a well-formed table). Each subheader's
// idRangeOffset is stored as given; `glyphs` follows the subheaders.
struct subheader_entry {
    std::uint16_t first_code = 0;
    std::uint16_t entry_count = 0;
    std::uint16_t id_delta = 0;
    std::uint16_t id_range_offset = 0;
};
byte_vector cmap_format2(const std::array<std::uint16_t, 256>& keys,
                         const std::vector<subheader_entry>& subheaders,
                         const std::vector<std::uint16_t>& glyphs);

// Format 4 segment. With `glyphs` empty, idRangeOffset is 0 and glyphs
// come from idDelta; otherwise idRangeOffset points at the segment's
// glyph words, placed in glyphIdArray in segment order.
struct segment_entry {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::uint16_t delta = 0;
    std::vector<std::uint16_t> glyphs;
};
// Well-formed format 4 (the caller adds the 0xFFFF end segment if wanted).
byte_vector cmap_format4(const std::vector<segment_entry>& segments);

// Format 4 with every field as given, for malformed cases: segCountX2 and
// the four arrays are written verbatim (arrays may differ in length from
// segCountX2 / 2), followed by `glyph_words`.
struct raw_format4 {
    std::uint16_t seg_count_x2 = 0;
    std::uint16_t search_range = 0;
    std::uint16_t entry_selector = 0;
    std::uint16_t range_shift = 0;
    std::vector<std::uint16_t> end_code;
    std::vector<std::uint16_t> start_code;
    std::vector<std::uint16_t> id_delta;
    std::vector<std::uint16_t> id_range_offset;
    std::vector<std::uint16_t> glyph_words;
    std::uint16_t length = 0;  // 0: the real length, cut to 16 bits
};
byte_vector cmap_format4_raw(const raw_format4& fields);

// Any subtable header followed by a raw body (formats 6, 12, ...).
byte_vector cmap_subtable_raw(std::uint16_t format, const byte_vector& body);

// One encoding record: `subtable` indexes the subtables passed to
// cmap_table (records may share one), unless `raw_offset` is set, in
// which case that offset is stored instead.
struct cmap_record_entry {
    std::uint16_t platform = 3;
    std::uint16_t encoding = 1;
    int subtable = 0;
    bool has_raw_offset = false;
    std::uint32_t raw_offset = 0;
};
byte_vector cmap_table(const std::vector<cmap_record_entry>& records,
                       const std::vector<byte_vector>& subtables,
                       std::uint16_t version = 0);

// One table of the font; `tag` is four characters.
struct table_entry {
    std::string tag;
    byte_vector data;
    // Overrides for malformed directories (0 = the real values).
    std::uint32_t offset_override = 0;
    std::uint32_t length_override = 0;
};
// Offset table (searchRange etc. computed), the directory in the given
// order, then each table padded to 4 bytes.
byte_vector sfnt(const std::vector<table_entry>& tables, std::uint32_t version = 0x00010000);

// Appends an offset table and the directory of `tables`, table i at
// `offsets[i]` unless its entry overrides it.
void put_font_directory(byte_vector& out, std::uint32_t version, const std::vector<table_entry>& tables,
                        const std::vector<std::uint32_t>& offsets);

// A typical font: a `name` table with a Macintosh family name and a
// `cmap` table with the given records and subtables.
byte_vector simple_font(const std::vector<cmap_record_entry>& records,
                        const std::vector<byte_vector>& subtables,
                        const std::string& family = "Test");

}  // namespace mivo::test
