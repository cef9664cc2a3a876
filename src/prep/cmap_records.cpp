#include "prep/cmap_records.h"

#include <algorithm>
#include <cstdio>

#include "ttf/cmap.h"
#include "ttf/code_painter.h"

namespace mivo {
namespace {

constexpr std::size_t group_size = 12;
constexpr std::size_t format12_header_size = 16;

// Length field and smallest header of a subtable of each format; false
// for a format whose layout is unknown.
bool extent_of(bytes cmap, std::size_t offset, std::uint16_t format, std::uint32_t& length) {
    switch (format) {
    case 0: case 2: case 4: case 6:
        length = get_be16(cmap, offset + 2);
        return fits(cmap, offset, 6) && length >= 6;
    case 8: case 10: case 12: case 13:
        length = get_be32(cmap, offset + 4);
        return fits(cmap, offset, 8) && length >= format12_header_size;
    case 14:
        length = get_be32(cmap, offset + 2);
        return fits(cmap, offset, 6) && length >= 10;
    default:
        return false;
    }
}

// A format 4 subtable is read as mivo reads it: its view must fit the
// table, and its bytes run as far as its length, its arrays or the last
// glyph word a segment reaches, whichever is furthest, but never past the
// table (a length that overflowed 16 bits is common in big fonts).
bool format4_extent(bytes cmap, std::size_t offset, std::uint32_t& extent) {
    cmap_subtable view;
    if (!build_cmap_view(cmap, offset, view)) return false;
    std::size_t reach = std::max<std::size_t>(offset + view.length, view.glyphIdArray);
    for (std::size_t s = 0; s < seg_count(view); ++s) {
        const format4_segment seg = format4_segment_at(view, s);
        const std::uint32_t end = readable_end(view, seg);
        if (seg.id_range_offset != 0 && end > seg.start) {
            reach = std::max<std::size_t>(reach, seg.glyph_words + 2 * std::size_t{end - seg.start});
        }
    }
    extent = static_cast<std::uint32_t>(std::min(reach, cmap.size()) - offset);
    return true;
}

}  // namespace

std::vector<cmap_entry> read_cmap_entries(bytes cmap) {
    std::vector<cmap_entry> entries;
    const std::size_t count = cmap_record_count(cmap);
    for (std::size_t i = 0; i < count; ++i) {
        const encoding_record record = cmap_record(cmap, i);
        cmap_entry e{platform_id(record), encoding_id(record), subtable_offset(record)};
        e.format = get_be16(cmap, e.offset);
        e.header_fits = fits(cmap, e.offset, 2);
        if (e.format == 4) {
            e.fits = format4_extent(cmap, e.offset, e.length);
        } else {
            e.fits = fits(cmap, e.offset, 2) && extent_of(cmap, e.offset, e.format, e.length) &&
                     fits(cmap, e.offset, e.length);
        }
        entries.push_back(e);
    }
    return entries;
}

std::string describe(const cmap_entry& e) {
    char text[40];
    if (!e.header_fits) {
        std::snprintf(text, sizeof text, "(%u,%u) format ?", unsigned{e.platform}, unsigned{e.encoding});
        return text;
    }
    std::snprintf(text, sizeof text, "(%u,%u) format %u", unsigned{e.platform}, unsigned{e.encoding},
                  unsigned{e.format});
    return text;
}

bmp_mapping bmp_mapping_of(bytes cmap, const cmap_entry& e) {
    bmp_mapping glyph_of(bmp_size, unmapped);
    code_painter painter;  // each code is visited once, however groups overlap
    const bytes sub = cmap.subspan(e.offset, e.length);
    const std::size_t groups =
        records_that_fit(sub, format12_header_size, group_size, get_be32(sub, 12));
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t at = format12_header_size + g * group_size;
        const std::uint32_t start = get_be32(sub, at), end = get_be32(sub, at + 4), glyph = get_be32(sub, at + 8);
        if (start > end || start >= 0xFFFF) continue;
        painter.paint(start, std::min<std::uint32_t>(end, 0xFFFE), [&](std::uint32_t code) {
            const std::uint64_t target = e.format == 12 ? std::uint64_t{glyph} + (code - start) : glyph;
            if (target <= 0xFFFF) glyph_of[code] = static_cast<std::uint16_t>(target);
        });
    }
    return glyph_of;
}

bmp_mapping format4_mapping_of(bytes cmap, const cmap_entry& e) {
    bmp_mapping glyph_of(bmp_size, unmapped);
    cmap_subtable view;
    if (!build_cmap_view(cmap, e.offset, view)) return glyph_of;
    code_painter painter;
    claim_by_last_segment(view, painter, [&](std::uint32_t code, std::size_t, const format4_segment& seg) {
        if (code < 0xFFFF) glyph_of[code] = format4_glyph(view, seg, code);
    });
    return glyph_of;
}

}  // namespace mivo
