#include <algorithm>
#include <array>

#include "btron/walk_order.h"
#include "btron/walkers.h"
#include "code/byte_jis.h"

namespace mivo {
namespace {

// Beyond this many codes in all, the subheaders must overlap, and walking
// them code by code could cost 255 × 65,535 steps.
constexpr std::size_t direct_walk_limit = 2 * 65536;

}  // namespace

void map_format2(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view) {
    // Single-byte codes take glyphIdArray[i] as stored, half-width only.
    const block_target half{&han, han_start, han_end, han_row_width};
    for (unsigned i = 0; i < 256; ++i) {
        if (format2_subheader_index(view, i) != 0) continue;
        std::uint16_t glyph = 0;
        if (format2_byte_glyph(view, i, glyph)) place(half, byte_to_jis(i), glyph);
    }

    // Double-byte codes, taken as Shift_JIS: the walk visits high byte i,
    // entry j in that order, the code i*256 + firstCode + j (16 bits). A
    // font whose subheaders reach few codes in all is walked so.
    std::array<format2_subheader, 256> subheaders{};
    std::array<std::uint32_t, 256> readable{};  // entries of high byte i with a glyph word
    std::size_t reached = 0;
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned k = format2_subheader_index(view, i);
        if (k == 0) continue;
        subheaders[i] = format2_subheader_at(view, k);
        reached += readable[i] = static_cast<std::uint32_t>(readable_entries(view, subheaders[i]));
    }
    const block_target full{&zen, zen_start, zen_end, 94};
    if (reached <= direct_walk_limit) {
        for (unsigned i = 0; i < 256; ++i) {
            const format2_subheader& s = subheaders[i];
            for (std::uint32_t j = 0; j < readable[i]; ++j) {
                const std::uint32_t code = (i * 256 + s.first_code + j) & 0xFFFF;
                place(full, sjis_to_jis(code), format2_glyph(view, s, j));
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
        if (readable[i] == 0) continue;
        const std::uint32_t first = (static_cast<std::uint32_t>(i) * 256 + subheaders[i].first_code) & 0xFFFF;
        const std::uint32_t last = first + readable[i] - 1;  // may pass 0xFFFF and wrap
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
        const format2_subheader& s = subheaders[i];
        const std::uint32_t j = (code - i * 256 - s.first_code) & 0xFFFF;
        full_cells.place(jis, format2_glyph(view, s, j), i * 65536 + j);
    }
}

}  // namespace mivo
