#include <algorithm>
#include <cstdio>

#include "btron/walk_order.h"
#include "btron/walkers.h"
#include "code/byte_jis.h"
#include "code/unicode.h"

namespace mivo {
namespace {

// The fields of one format 4 segment and the codes whose glyph can be read.
struct segment {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::uint16_t id_delta = 0;
    std::uint16_t id_range_offset = 0;
    std::size_t glyph_words = 0;  // table offset of the word for `start`
    std::uint32_t last_readable = 0;  // the last code whose glyph can be read, + 1; 0: none
};

segment read_segment(const cmap_subtable& view, std::size_t s) {
    segment seg;
    seg.end = get_be16(view.table, view.endCode + 2 * s);
    seg.start = get_be16(view.table, view.startCode + 2 * s);
    seg.id_delta = get_be16(view.table, view.idDelta + 2 * s);
    const std::size_t field = view.idRangeOffset + 2 * s;
    seg.id_range_offset = get_be16(view.table, field);
    if (seg.start > seg.end) return seg;
    if (seg.id_range_offset == 0) {
        seg.last_readable = std::uint32_t{seg.end} + 1;
        return seg;
    }
    // An odd idRangeOffset counts as the even value below it.
    seg.glyph_words = field + 2 * (seg.id_range_offset / 2u);
    if (seg.glyph_words >= view.table.size()) return seg;
    const std::size_t words = (view.table.size() - seg.glyph_words) / 2;
    if (words == 0) return seg;
    seg.last_readable = static_cast<std::uint32_t>(std::min<std::size_t>(seg.end, seg.start + words - 1)) + 1;
    return seg;
}

std::uint16_t glyph_of(const cmap_subtable& view, const segment& seg, std::uint32_t code) {
    if (seg.id_range_offset == 0) return static_cast<std::uint16_t>(code + seg.id_delta);
    const std::uint16_t word = get_be16(view.table, seg.glyph_words + 2 * std::size_t{code - seg.start});
    return word == 0 ? 0 : static_cast<std::uint16_t>(word + seg.id_delta);
}

using code_conversion = std::uint16_t (*)(std::uint32_t);

std::uint16_t byte_or_sjis(std::uint32_t code) { return code < 0x100 ? static_cast<std::uint16_t>(code) : sjis_to_jis(code); }

code_conversion conversion_for(std::uint16_t encoding, int code_set) {
    if (encoding != 1) return byte_or_sjis;
    switch (code_set) {
    case 0x0208: return unicode_to_jis;
    case 0x2312: return unicode_to_gb2312;
    case 0x5601: return unicode_to_ksc5601;
    default: return nullptr;
    }
}

}  // namespace

void map_format4(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view,
                 const encoding_record& record, int code_set, int row_width) {
    const std::size_t count = seg_count(view);
    const code_conversion convert = conversion_for(encoding_id(record), code_set);
    if (!convert) {
        // A Unicode subtable in an unknown character set places nothing;
        // the message comes once for each code walked.
        for (std::size_t s = 0; s < count; ++s) {
            const segment seg = read_segment(view, s);
            for (std::uint32_t c = seg.start; c < seg.last_readable; ++c) std::printf("# bad PlatformSpecificId\n");
        }
        return;
    }

    // The walk visits segment s, code c in that order, so each code ends
    // with the glyph of the last segment that reaches it. Painting from the
    // last segment down hands each code to that segment alone.
    std::vector<std::uint16_t> owner(65536);
    code_painter painter;
    for (std::size_t s = count; s-- > 0;) {
        const segment seg = read_segment(view, s);
        if (seg.last_readable == 0) continue;
        painter.paint(seg.start, seg.last_readable - 1,
                      [&](std::uint32_t code) { owner[code] = static_cast<std::uint16_t>(s); });
    }

    // Distinct codes can share a cell (Shift_JIS trail bytes 0x7F and 0x80),
    // so cells keep the walk position of their write.
    ordered_block full(block_target{&zen, zen_start, zen_end, row_width});
    ordered_block half(block_target{&han, han_start, han_end, han_row_width});
    std::size_t cached = count;  // the segment read last
    segment seg;
    for (std::uint32_t code = 0; code < 65536; ++code) {
        if (painter.find(code) == code) continue;  // no segment reaches it
        const std::size_t s = owner[code];
        if (s != cached) seg = read_segment(view, cached = s);
        const std::uint16_t glyph = glyph_of(view, seg, code);
        const std::uint16_t target = convert(code);
        const std::uint32_t walk_key = static_cast<std::uint32_t>(s) * 65536 + code;
        if (target < 0x100) {
            half.place(byte_to_jis(target), glyph, walk_key);
        } else {
            full.place(target, glyph, walk_key);
        }
    }
}

}  // namespace mivo
