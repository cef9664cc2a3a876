// Encoding records of the `cmap` table and views of its subtables of
// formats 0, 2 and 4. A view exists only when the fixed part of its
// subtable fits inside the table; reads at variable positions (glyph
// words reached through idRangeOffset, glyphIdArray entries) are checked
// where they happen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ttf/bytes.h"

namespace mivo {

// An 8-byte encoding record as stored (big-endian): platformID (0),
// encodingID (2), offset (4).
struct encoding_record {
    std::array<std::uint8_t, 8> bytes{};
};

inline std::uint16_t platform_id(const encoding_record& r) { return get_be16(r.bytes, 0); }
inline std::uint16_t encoding_id(const encoding_record& r) { return get_be16(r.bytes, 2); }
inline std::uint32_t subtable_offset(const encoding_record& r) { return get_be32(r.bytes, 4); }

// Table layout constants.
constexpr std::size_t cmap_header_size = 4;
constexpr std::size_t cmap_record_size = 8;
constexpr std::size_t subtable_header_size = 6;
constexpr std::size_t format0_size = 262;          // header + 256 glyph bytes
constexpr std::size_t format2_keys_end = 518;      // header + 256 keys
constexpr std::size_t format2_subheader_size = 8;
constexpr std::size_t format4_header_size = 14;

// A view of one subtable. Array members are byte offsets from the start
// of `table`, the whole loaded cmap table, against which every read is
// checked. Header words are in host order.
struct cmap_subtable {
    bytes table;
    std::size_t start = 0;  // offset of the subtable in the table
    std::uint16_t format = 0;
    std::uint16_t length = 0;
    std::uint16_t version = 0;

    // Format 0: 256 glyph bytes. Formats 2 and 4: 16-bit glyph words,
    // running to the end of the table.
    std::size_t glyphIdArray = 0;

    // Format 2.
    std::size_t subHeaderKeys = 0;  // 256 words
    std::size_t subHeaders = 0;     // subheader_count records of 8 bytes
    int subheader_count = 0;

    // Format 4.
    std::uint16_t segCountX2 = 0;
    std::uint16_t searchRange = 0;
    std::uint16_t entrySelector = 0;
    std::uint16_t rangeShift = 0;
    std::size_t endCode = 0;
    std::size_t startCode = 0;
    std::size_t idDelta = 0;
    std::size_t idRangeOffset = 0;
};

inline std::size_t seg_count(const cmap_subtable& v) { return v.segCountX2 / 2u; }

// Number of encoding records that lie wholly inside the table:
// numTables, cut at the first record that does not fit.
std::size_t cmap_record_count(bytes cmap);

// Record `index` (below cmap_record_count) as stored.
encoding_record cmap_record(bytes cmap, std::size_t index);

// Subheader count of a format 2 subtable whose 256 keys start at
// `keys` (which must fit): the largest key / 8 + 1, from 1 to 8192.
int count_subheaders(bytes cmap, std::size_t keys);

// Builds the view of the subtable at `offset` of format 0, 2 or 4.
// False, leaving `view` untouched, when the format is another one or
// the subtable's fixed part does not fit in the table.
bool build_cmap_view(bytes cmap, std::size_t offset, cmap_subtable& view);

// Finds the first record whose subtable has `format` (0, 2 or 4) and a
// view that fits, fills `view` and returns `format`; -1 otherwise, with
// `view` untouched. `record` (optional) receives each record examined,
// so on success it is the record leading to the view.
int select_cmap_subtable(cmap_subtable& view, int format, bytes cmap, encoding_record* record);

}  // namespace mivo
