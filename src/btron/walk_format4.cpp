#include <algorithm>
#include <cstdio>

#include "btron/walk_order.h"
#include "btron/walkers.h"
#include "code/byte_jis.h"
#include "code/unicode.h"

namespace mivo {
namespace {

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
    // A local copy of the view: a cell is written as bytes, which may
    // alias the caller's view, whose fields would then be read again
    // after every write.
    const cmap_subtable v = view;
    // Codes below 0x100 go to the half-width block alone.
    const cell_writer full_cells(full, 0x100), half_cells(half);
    auto place_code = [&](std::uint16_t target, std::uint16_t glyph) {
        if (full_cells.in_range(target)) {
            full_cells.place(target, glyph);
        } else if (target < 0x100) {
            half_cells.place(byte_to_jis(target), glyph);
        }
    };
    const std::size_t count = seg_count(v);
    for (std::size_t s = 0; s < count; ++s) {
        const format4_segment seg = format4_segment_at(v, s);
        const std::uint32_t end = readable_end(v, seg);
        if (seg.id_range_offset == 0) {
            for (std::uint32_t code = seg.start; code < end; ++code) {
                const std::uint16_t target = convert(code);
                if (target != 0) place_code(target, static_cast<std::uint16_t>(code + seg.id_delta));
            }
            continue;
        }
        for (std::uint32_t code = seg.start; code < end; ++code) {
            const std::uint16_t target = convert(code);
            if (target != 0) place_code(target, format4_glyph(v, seg, code));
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
    claim_by_last_segment(view, painter, [&](std::uint32_t code, std::size_t s, const format4_segment&) {
        owner[code] = static_cast<std::uint16_t>(s);
    });

    // Distinct codes can share a cell (Shift_JIS trail bytes 0x7F and 0x80),
    // so cells keep the walk position of their write.
    ordered_block full_cells(full);
    ordered_block half_cells(half);
    std::size_t cached = seg_count(view);  // the segment read last
    format4_segment seg;
    for (std::uint32_t code = 0; code < 65536; ++code) {
        if (!painter.claimed(code)) continue;  // no segment reaches it
        const std::size_t s = owner[code];
        const std::uint16_t target = convert(code);
        if (target == 0) continue;
        if (s != cached) seg = format4_segment_at(view, cached = s);
        const std::uint16_t glyph = format4_glyph(view, seg, code);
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
            const format4_segment seg = format4_segment_at(view, s);
            const std::uint32_t end = readable_end(view, seg);
            for (std::uint32_t c = seg.start; c < end; ++c) std::printf("# bad PlatformSpecificId\n");
        }
        return;
    }

    // The codes the segments cover, from their ranges alone: no fewer
    // than they reach. No segment is kept, so sorted fonts need no memory
    // for them.
    const std::size_t reached = format4_range_codes(view);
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
