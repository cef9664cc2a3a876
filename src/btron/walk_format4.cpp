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
    // The four arrays lie inside the table: the view exists only if so.
    const std::uint8_t* table = view.table.data();
    segment seg;
    seg.end = load_be16(table + view.endCode + 2 * s);
    seg.start = load_be16(table + view.startCode + 2 * s);
    seg.id_delta = load_be16(table + view.idDelta + 2 * s);
    const std::size_t field = view.idRangeOffset + 2 * s;
    seg.id_range_offset = load_be16(table + field);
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

// Beyond this many codes in all, the segments must overlap, and walking
// them code by code could cost 32,767 × 65,536 steps.
constexpr std::size_t direct_walk_limit = 2 * 65536;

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

// Walks the segments as they stand: segment s, code c in that order, a
// later write to a cell replacing an earlier one.
template <class Convert>
void walk_in_order(const cmap_subtable& view, const block_target& full, const block_target& half,
                   Convert convert) {
    auto place_code = [&](std::uint16_t target, std::uint16_t glyph) {
        if (target < 0x100) {
            place(half, byte_to_jis(target), glyph);
        } else {
            place(full, target, glyph);
        }
    };
    for (std::size_t s = 0; s < seg_count(view); ++s) {
        const segment seg = read_segment(view, s);
        if (seg.id_range_offset == 0) {
            for (std::uint32_t code = seg.start; code < seg.last_readable; ++code) {
                const std::uint16_t target = convert(code);
                if (target != 0) place_code(target, static_cast<std::uint16_t>(code + seg.id_delta));
            }
            continue;
        }
        for (std::uint32_t code = seg.start; code < seg.last_readable; ++code) {
            const std::uint16_t target = convert(code);
            if (target != 0) place_code(target, glyph_of(view, seg, code));
        }
    }
}

// The same result when segments overlap heavily, in time linear in the
// table plus 65,536: each code ends with the glyph of the last segment
// that reaches it, so painting from the last segment down hands each code
// to that segment alone, and each code is then visited once.
void walk_overlapping(const cmap_subtable& view, const block_target& full, const block_target& half,
                      code_conversion convert) {
    std::vector<std::uint16_t> owner(65536);
    code_painter painter;
    for (std::size_t s = seg_count(view); s-- > 0;) {
        const segment seg = read_segment(view, s);
        if (seg.last_readable == 0) continue;
        painter.paint(seg.start, seg.last_readable - 1,
                      [&](std::uint32_t code) { owner[code] = static_cast<std::uint16_t>(s); });
    }

    // Distinct codes can share a cell (Shift_JIS trail bytes 0x7F and 0x80),
    // so cells keep the walk position of their write.
    ordered_block full_cells(full);
    ordered_block half_cells(half);
    std::size_t cached = seg_count(view);  // the segment read last
    segment seg;
    for (std::uint32_t code = 0; code < 65536; ++code) {
        if (!painter.claimed(code)) continue;  // no segment reaches it
        const std::size_t s = owner[code];
        const std::uint16_t target = convert(code);
        if (target == 0) continue;
        if (s != cached) seg = read_segment(view, cached = s);
        const std::uint16_t glyph = glyph_of(view, seg, code);
        const std::uint32_t walk_key = static_cast<std::uint32_t>(s) * 65536 + code;
        if (target < 0x100) {
            half_cells.place(byte_to_jis(target), glyph, walk_key);
        } else {
            full_cells.place(target, glyph, walk_key);
        }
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

    // The codes the segments cover, from their ranges alone: no fewer
    // than they reach. No segment is kept, so sorted fonts need no memory
    // for them.
    std::size_t reached = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const unsigned end = load_be16(view.table.data() + view.endCode + 2 * s);
        const unsigned start = load_be16(view.table.data() + view.startCode + 2 * s);
        if (start <= end) reached += end - start + 1;
    }
    const block_target full{&zen, zen_start, zen_end, row_width};
    const block_target half{&han, han_start, han_end, han_row_width};

    // Segments that reach few codes in all, as in every sorted font, are
    // walked as they stand. The conversion is passed inline: this loop
    // runs once per code of the font.
    if (reached <= direct_walk_limit) {
        if (encoding_id(record) != 1) {
            walk_in_order(view, full, half, byte_or_sjis);
        } else if (code_set == 0x0208) {
            walk_in_order(view, full, half, [](std::uint32_t c) { return unicode_to_jis(c); });
        } else if (code_set == 0x2312) {
            walk_in_order(view, full, half, [](std::uint32_t c) { return unicode_to_gb2312(c); });
        } else {
            walk_in_order(view, full, half, [](std::uint32_t c) { return unicode_to_ksc5601(c); });
        }
        return;
    }
    walk_overlapping(view, full, half, convert);
}

}  // namespace mivo
