#include "info/cmap_listing.h"

#include <cstdio>

#include "info/id_names.h"
#include "ttf/cmap.h"

namespace mivo {
namespace {

void print_pair(unsigned code, unsigned glyph) {
    std::printf("code %04x: glyph %5d\n", code, static_cast<int>(glyph));
}

void print_format0(const cmap_subtable& view) {
    std::printf("glyphIdArray\t:\n");
    for (unsigned row = 0; row < 256; row += 8) {
        std::printf("\t");
        for (unsigned code = row; code < row + 8; ++code) {
            const std::size_t at = view.glyphIdArray + code;
            std::printf("0x%02x, ", fits(view.table, at, 1) ? view.table[at] : 0u);
        }
        std::printf(" /* %02x */\n", row);
    }
}

// The pairs of the two-byte codes of high byte `high_byte`, through
// subheader `k` (nonzero); the list ends at the first glyph word outside
// the table.
void print_format2_subheader_pairs(const cmap_subtable& view, unsigned high_byte, unsigned k) {
    const format2_subheader sub = format2_subheader_at(view, k);
    const std::size_t readable = readable_entries(view, sub);
    for (unsigned j = 0; j < readable; ++j) {
        // Shown as computed: a high first code can carry past 16 bits.
        print_pair(high_byte * 256 + sub.first_code + j, format2_glyph(view, sub, j));
    }
}

void print_format2(const cmap_subtable& view) {
    std::printf("subHeaderKeys\t:\n");
    for (unsigned row = 0; row < 256; row += 8) {
        std::printf("\t");
        for (unsigned high_byte = row; high_byte < row + 8; ++high_byte) {
            std::printf("%5d, ", format2_key(view, high_byte));
        }
        std::printf(" /* %02x */\n", row);
    }

    const int count = view.subheader_count;
    std::printf("subHeaders\t: (%d)\n", count);
    for (int j = 0; j < count; ++j) {
        const format2_subheader sub = format2_subheader_at(view, static_cast<unsigned>(j));
        std::printf("    #%5d: st %04x  ec %5d  dl %6d  ro %4x\n", j, sub.first_code, sub.entry_count, sub.id_delta,
                    sub.id_range_offset);
    }

    for (unsigned high_byte = 0; high_byte < 256; ++high_byte) {
        const unsigned k = format2_subheader_index(view, high_byte);
        if (k != 0) {
            print_format2_subheader_pairs(view, high_byte, k);
            continue;
        }
        // A single-byte code takes its word of glyphIdArray as stored.
        std::uint16_t glyph = 0;
        if (format2_byte_glyph(view, high_byte, glyph)) print_pair(high_byte, glyph);
    }
}

void print_format4_pairs(const cmap_subtable& view, const format4_segment& seg) {
    // The code counts in 32 bits so that a segment ending at 0xFFFF stops.
    const std::uint32_t end = readable_end(view, seg);
    for (std::uint32_t c = seg.start; c < end; ++c) print_pair(c, format4_glyph(view, seg, c));
}

void print_format4(const cmap_subtable& view) {
    std::printf("segCountX2\t: %d\n", view.segCountX2);
    std::printf("searchRange\t: %d\n", view.searchRange);
    std::printf("entrySelector\t: %d\n", view.entrySelector);
    std::printf("rangeShift\t: %d\n", view.rangeShift);

    const std::size_t count = seg_count(view);
    for (std::size_t i = 0; i < count; ++i) {
        const format4_segment seg = format4_segment_at(view, i);
        std::printf("seg #%5d: st %04x  ed %04x  dl %6d  ro %5d\n", static_cast<int>(i + 1), seg.start, seg.end,
                    static_cast<std::int16_t>(seg.id_delta), seg.id_range_offset);
    }
    for (std::size_t i = 0; i < count; ++i) print_format4_pairs(view, format4_segment_at(view, i));
}

// The subtable header lines and, when a view of the subtable fits, the
// body of its format.
void print_subtable(bytes cmap, std::size_t offset) {
    if (!fits(cmap, offset, subtable_header_size)) return;
    std::printf("format\t\t: %d\n", get_be16(cmap, offset));
    std::printf("length\t\t: %d\n", get_be16(cmap, offset + 2));
    std::printf("version\t\t: %d\n", get_be16(cmap, offset + 4));

    cmap_subtable view;
    if (!build_cmap_view(cmap, offset, view)) return;
    switch (view.format) {
    case 0: print_format0(view); break;
    case 2: print_format2(view); break;
    case 4: print_format4(view); break;
    default: break;
    }
}

}  // namespace

void print_cmap_table(bytes cmap) {
    std::printf("* cmap table\n");
    if (cmap.size() < cmap_header_size) return;
    std::printf("version\t\t: %d\n", get_be16(cmap, 0));
    std::printf("numTables\t: %d\n", get_be16(cmap, 2));

    const std::size_t count = cmap_record_count(cmap);
    for (std::size_t i = 0; i < count; ++i) {
        const encoding_record record = cmap_record(cmap, i);
        print_platform(platform_id(record), encoding_id(record));
        // The 32-bit offset is shown unsigned, in decimal.
        std::printf("offset\t\t: %lu\n", static_cast<unsigned long>(subtable_offset(record)));
        print_subtable(cmap, subtable_offset(record));
    }
}

}  // namespace mivo
