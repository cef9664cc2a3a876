// Encoding records of the `cmap` table and views of its subtables of
// formats 0, 2 and 4. A view exists only when the fixed part of its
// subtable fits inside the table; reads at variable positions (glyph
// words reached through idRangeOffset, glyphIdArray entries) are checked
// where they happen.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "ttf/bytes.h"
#include "ttf/code_painter.h"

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

// The glyph a stored glyph word gives (formats 2 and 4): 0 stays 0, any
// other word takes the delta modulo 65536.
constexpr std::uint16_t glyph_from_word(std::uint16_t word, std::uint16_t id_delta) {
    return word == 0 ? 0 : static_cast<std::uint16_t>(word + id_delta);
}

// Whole glyph words from table offset `at` to the end of the table.
inline std::size_t words_from(const cmap_subtable& v, std::size_t at) {
    return at < v.table.size() ? (v.table.size() - at) / 2 : 0;
}

// Format 4 segment `s` (below seg_count) as stored. With a nonzero
// idRangeOffset, `glyph_words` is the table offset of the glyph word for
// `start`; an odd idRangeOffset counts as the even value below it.
struct format4_segment {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::uint16_t id_delta = 0;
    std::uint16_t id_range_offset = 0;
    std::size_t glyph_words = 0;
};

inline format4_segment format4_segment_at(const cmap_subtable& v, std::size_t s) {
    // The four arrays lie inside the table: the view exists only if so.
    const std::uint8_t* table = v.table.data();
    const std::size_t field = v.idRangeOffset + 2 * s;
    format4_segment seg;
    seg.end = load_be16(table + v.endCode + 2 * s);
    seg.start = load_be16(table + v.startCode + 2 * s);
    seg.id_delta = load_be16(table + v.idDelta + 2 * s);
    seg.id_range_offset = load_be16(table + field);
    seg.glyph_words = field + 2 * (seg.id_range_offset / 2u);
    return seg;
}

// Codes the segments' ranges [start, end] cover, each segment counted
// alone (overlaps count twice); a segment whose start lies past its end
// covers none. Only the two arrays are read, as plain words, so that the
// loop runs as vector code: it visits every segment of every font.
inline std::size_t format4_range_codes(const cmap_subtable& v) {
    // endCode and startCode lie inside the table: the view exists only if so.
    const std::uint8_t* ends = v.table.data() + v.endCode;
    const std::uint8_t* starts = v.table.data() + v.startCode;
    std::size_t codes = 0;
    for (std::size_t s = 0; s < seg_count(v); ++s) {
        const unsigned end = load_be16(ends + 2 * s);
        const unsigned start = load_be16(starts + 2 * s);
        if (start <= end) codes += end - start + 1;
    }
    return codes;
}

// One past the last code of the segment whose glyph can be read: codes
// whose glyph word lies outside the table have none. At most `start`
// when no code can be read.
inline std::uint32_t readable_end(const cmap_subtable& v, const format4_segment& seg) {
    if (seg.start > seg.end) return seg.start;
    const std::size_t past_end = std::size_t{seg.end} + 1;
    if (seg.id_range_offset == 0) return static_cast<std::uint32_t>(past_end);
    return static_cast<std::uint32_t>(std::min(past_end, seg.start + words_from(v, seg.glyph_words)));
}

// The glyph of `code`, from `start` to below readable_end.
inline std::uint16_t format4_glyph(const cmap_subtable& v, const format4_segment& seg, std::uint32_t code) {
    if (seg.id_range_offset == 0) return static_cast<std::uint16_t>(code + seg.id_delta);
    return glyph_from_word(get_be16(v.table, seg.glyph_words + 2 * std::size_t{code - seg.start}), seg.id_delta);
}

// Gives each code that a segment reaches (below its readable_end) to the
// last segment that reaches it, as a walk in table order leaves it when a
// later write replaces an earlier one: claim(code, s, seg) once per code,
// from the last segment down, whatever the overlaps.
template <class Claim>
void claim_by_last_segment(const cmap_subtable& v, code_painter& painter, Claim&& claim) {
    for (std::size_t s = seg_count(v); s-- > 0;) {
        const format4_segment seg = format4_segment_at(v, s);
        const std::uint32_t end = readable_end(v, seg);
        if (end <= seg.start) continue;
        painter.paint(seg.start, end - 1, [&](std::uint32_t code) { claim(code, s, seg); });
    }
}

// Format 2 subheader `k` (below subheader_count) as stored;
// `glyph_words` is the table offset of the word for entry 0, since
// idRangeOffset counts from its own field.
struct format2_subheader {
    std::uint16_t first_code = 0;
    std::uint16_t entry_count = 0;
    std::uint16_t id_delta = 0;
    std::uint16_t id_range_offset = 0;
    std::size_t glyph_words = 0;
};

inline format2_subheader format2_subheader_at(const cmap_subtable& v, unsigned k) {
    // The subheaders lie inside the table: the view exists only if so.
    const std::uint8_t* at = v.table.data() + v.subHeaders + format2_subheader_size * k;
    format2_subheader sub;
    sub.first_code = load_be16(at);
    sub.entry_count = load_be16(at + 2);
    sub.id_delta = load_be16(at + 4);
    sub.id_range_offset = load_be16(at + 6);
    sub.glyph_words = v.subHeaders + format2_subheader_size * k + 6 + sub.id_range_offset;
    return sub;
}

// Entries of the subheader whose glyph word lies inside the table.
inline std::size_t readable_entries(const cmap_subtable& v, const format2_subheader& sub) {
    return std::min<std::size_t>(sub.entry_count, words_from(v, sub.glyph_words));
}

// The glyph of entry `j`, below readable_entries.
inline std::uint16_t format2_glyph(const cmap_subtable& v, const format2_subheader& sub, std::size_t j) {
    return glyph_from_word(get_be16(v.table, sub.glyph_words + 2 * j), sub.id_delta);
}

// The glyph of single-byte code `code` (a high byte whose key leads to
// subheader 0): its word of glyphIdArray, taken as stored. False when
// that word lies outside the table.
inline bool format2_byte_glyph(const cmap_subtable& v, unsigned code, std::uint16_t& glyph) {
    const std::size_t word = v.glyphIdArray + 2 * std::size_t{code};
    if (!fits(v.table, word, 2)) return false;
    glyph = get_be16(v.table, word);
    return true;
}

// The key of high byte `high_byte`, and the subheader it leads to (key / 8).
inline std::uint16_t format2_key(const cmap_subtable& v, unsigned high_byte) {
    return get_be16(v.table, v.subHeaderKeys + 2 * high_byte);
}
inline unsigned format2_subheader_index(const cmap_subtable& v, unsigned high_byte) {
    return format2_key(v, high_byte) / 8u;
}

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

// The subtable mivo converts: the first that fits of format 4, else of
// format 2, else of format 0. A format 4 one is converted only under
// platform 3 with encoding 1 (Unicode) or 2 (Shift_JIS).
struct converted_subtable {
    int format = -1;  // 4, 2 or 0; -1 when no subtable of these fits
    bool convertible = false;
    cmap_subtable view;
    encoding_record record;  // the record leading to the view
};
converted_subtable select_converted_subtable(bytes cmap);

}  // namespace mivo
