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

// Beyond this many codes in all, the subheaders must overlap, and walking
// them code by code could cost 255 × 65,535 steps.
constexpr std::size_t direct_walk_limit = 2 * 65536;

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
    // entry j in that order, the code i*256 + firstCode + j (16 bits). A
    // font whose subheaders reach few codes in all is walked so.
    std::array<subheader, 256> subheaders{};
    std::size_t reached = 0;
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned k = subheader_index(view, i);
        if (k != 0) reached += (subheaders[i] = read_subheader(view, k)).readable;
    }
    const block_target full{&zen, zen_start, zen_end, 94};
    if (reached <= direct_walk_limit) {
        for (unsigned i = 0; i < 256; ++i) {
            const subheader& s = subheaders[i];
            for (std::uint32_t j = 0; j < s.readable; ++j) {
                const std::uint32_t code = (i * 256 + s.first_code + j) & 0xFFFF;
                place(full, sjis_to_jis(code), glyph_of(view, s, j));
            }
        }
        return;
    }

    // Otherwise each code ends with the glyph of the highest i that
    // reaches it. Painting from i = 255 down hands each code to that i
    // alone, and each code is then visited once.
    std::vector<std::uint8_t> owner(65536);
    code_painter painter;
    for (int i = 255; i >= 0; --i) {
        const subheader& s = subheaders[i];
        if (s.readable == 0) continue;
        const std::uint32_t first = (static_cast<std::uint32_t>(i) * 256 + s.first_code) & 0xFFFF;
        const std::uint32_t last = first + s.readable - 1;  // may pass 0xFFFF and wrap
        auto claim = [&](std::uint32_t code) { owner[code] = static_cast<std::uint8_t>(i); };
        painter.paint(first, std::min<std::uint32_t>(last, 0xFFFF), claim);
        if (last > 0xFFFF) painter.paint(0, last - 0x10000, claim);
    }

    ordered_block full_cells(full);
    for (std::uint32_t code = 0; code < 65536; ++code) {
        if (!painter.claimed(code)) continue;
        const std::uint16_t jis = sjis_to_jis(code);
        if (!full.in_range(jis)) continue;
        const unsigned i = owner[code];
        const subheader& s = subheaders[i];
        const std::uint32_t j = (code - i * 256 - s.first_code) & 0xFFFF;
        full_cells.place(jis, glyph_of(view, s, j), i * 65536 + j);
    }
}

}  // namespace mivo
