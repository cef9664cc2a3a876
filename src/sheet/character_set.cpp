/*
 * Inverts a Unicode-to-code table into a block's cell order: set_table picks the table from the
 * layout, and set_characters files each code point under the cell of its code.
 */
#include "sheet/character_set.h"

#include "code/byte_jis.h"
#include "sheet/sheet_lines.h"

namespace mivo {

const unicode_table& set_table(const block_layout& layout) {
    if (!is_packed_layout(layout)) return unicode_jis_table;
    return layout.first_code == gb2312_layout.first_code ? unicode_gb2312_table : unicode_ksc5601_table;
}

std::vector<char32_t> set_characters(const block_layout& layout) {
    std::vector<char32_t> cells(static_cast<std::size_t>(layout_cell_count(layout)), not_a_character);
    const unicode_table& table = set_table(layout);
    const bool half = layout.width_kind == width_half;
    // Starts at 1 because 0 is not_a_character.
    for (std::uint32_t u = 1; u < table.size(); ++u) {
        std::uint32_t code = table[u];
        // One-byte codes belong to the half-width block and two-byte codes to the others.
        if (code == 0 || (code < 0x100) != half) continue;
        if (half) code = byte_to_jis(code);
        const int index = code_index(code, layout.row_width, layout.first_code);
        // If two code points share a code, the higher one stays.
        if (code != 0 && index >= 0 && index < static_cast<int>(cells.size())) cells[index] = u;
    }
    return cells;
}

}  // namespace mivo
