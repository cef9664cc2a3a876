#include <algorithm>
#include <array>

#include "btron/walk_order.h"
#include "btron/walkers.h"
#include "code/byte_jis.h"

namespace mivo {
namespace {

// The fields of one format 2 subheader and the glyph words it can reach.
struct subheader {
    std::uint16_t first_code = 0;
    std::uint16_t entry_count = 0;
    std::uint16_t id_delta = 0;
    std::size_t glyph_words = 0;  // table offset of the word for j = 0
    std::uint32_t readable = 0;   // entries whose glyph word lies inside the table
};

subheader read_subheader(const cmap_subtable& view, unsigned index) {
    const std::size_t at = view.subHeaders + format2_subheader_size * index;
    subheader s;
    s.first_code = get_be16(view.table, at);
    s.entry_count = get_be16(view.table, at + 2);
    s.id_delta = get_be16(view.table, at + 4);
    // idRangeOffset counts from the position of the idRangeOffset field.
    s.glyph_words = at + 6 + get_be16(view.table, at + 6);
    const std::size_t words = s.glyph_words < view.table.size() ? (view.table.size() - s.glyph_words) / 2 : 0;
    s.readable = static_cast<std::uint32_t>(std::min<std::size_t>(s.entry_count, words));
    return s;
}

std::uint16_t glyph_of(const cmap_subtable& view, const subheader& s, std::uint32_t j) {
    const std::uint16_t word = get_be16(view.table, s.glyph_words + 2 * std::size_t{j});
    return word == 0 ? 0 : static_cast<std::uint16_t>(word + s.id_delta);
}

unsigned subheader_index(const cmap_subtable& view, unsigned high_byte) {
    return get_be16(view.table, view.subHeaderKeys + 2 * high_byte) / 8u;
}

}  // namespace

void map_format2(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view) {
    // Single-byte codes take glyphIdArray[i] as stored, half-width only.
    const block_target half{&han, han_start, han_end, han_row_width};
    for (unsigned i = 0; i < 256; ++i) {
        if (subheader_index(view, i) != 0) continue;
        const std::size_t word = view.glyphIdArray + 2 * i;
        if (!fits(view.table, word, 2)) continue;
        place(half, byte_to_jis(i), get_be16(view.table, word));
    }

    // Double-byte codes, taken as Shift_JIS: the walk visits high byte i,
    // entry j in that order, so the code i*256 + firstCode + j (16 bits)
    // ends with the glyph of the highest i that reaches it. Painting from
    // i = 255 down hands each code to that i alone.
    std::array<subheader, 256> subheaders{};
    std::vector<std::uint8_t> owner(65536);
    code_painter painter;
    for (int i = 255; i >= 0; --i) {
        const unsigned k = subheader_index(view, static_cast<unsigned>(i));
        if (k == 0) continue;
        const subheader s = subheaders[i] = read_subheader(view, k);
        if (s.readable == 0) continue;
        const std::uint32_t first = (static_cast<std::uint32_t>(i) * 256 + s.first_code) & 0xFFFF;
        const std::uint32_t last = first + s.readable - 1;  // may pass 0xFFFF and wrap
        auto claim = [&](std::uint32_t code) { owner[code] = static_cast<std::uint8_t>(i); };
        painter.paint(first, std::min<std::uint32_t>(last, 0xFFFF), claim);
        if (last > 0xFFFF) painter.paint(0, last - 0x10000, claim);
    }

    ordered_block full(block_target{&zen, zen_start, zen_end, 94});
    for (std::uint32_t code = 0; code < 65536; ++code) {
        if (painter.find(code) == code) continue;  // unclaimed
        const std::uint16_t jis = sjis_to_jis(code);
        if (!full.target.in_range(jis)) continue;
        const unsigned i = owner[code];
        const subheader& s = subheaders[i];
        const std::uint32_t j = (code - i * 256 - s.first_code) & 0xFFFF;
        full.place(jis, glyph_of(view, s, j), i * 65536 + j);
    }
}

}  // namespace mivo
