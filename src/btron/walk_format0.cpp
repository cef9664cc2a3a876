#include "btron/walk_order.h"
#include "btron/walkers.h"
#include "code/byte_jis.h"

namespace mivo {

void map_format0(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view) {
    // Single-byte codes go to both blocks; the full-width one is always
    // addressed with 94 cells per row.
    const block_target full{&zen, zen_start, zen_end, 94};
    const block_target half{&han, han_start, han_end, han_row_width};
    for (std::uint32_t i = 0; i < 256; ++i) {
        if (!fits(view.table, view.glyphIdArray + i, 1)) break;
        const std::uint8_t glyph = view.table[view.glyphIdArray + i];
        if (glyph == 0) continue;
        const std::uint16_t code = byte_to_jis(i);
        place(full, code, glyph);
        place(half, code, glyph);
    }
}

}  // namespace mivo
