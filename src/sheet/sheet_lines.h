// How a block is laid out as lines of a picture. Each line is one row of
// the character set in code order, so cell c of line l is block cell
// l x cells_per_line + c in every layout: the JIS blocks are stored row
// by row, and the packed GB2312 and KS C 5601 blocks hold the standard's
// 94-cell rows back to back.
#pragma once

#include <cstdint>

#include "btron/code_layout.h"

namespace mivo {

struct sheet_lines {
    int lines;
    int cells_per_line;
    bool euc_labels;  // GB2312 and KS C 5601 codes are shown in EUC form
};

inline bool is_packed_layout(const block_layout& l) {
    return l.row_width != standard_row_cells && l.width_kind == width_full;
}

inline sheet_lines lines_of(const block_layout& l) {
    if (l.width_kind == width_half) return {layout_cell_count(l) / l.row_width, l.row_width, false};
    if (!is_packed_layout(l)) return {layout_cell_count(l) / standard_row_cells, standard_row_cells, false};
    // Standard rows 0x21.. as far as the block holds whole rows.
    const int whole_rows = layout_cell_count(l) / standard_row_cells;
    const int last_row = l.first_code == gb2312_layout.first_code ? 0x77 : 0x7D;
    const int rows = last_row - standard_first_byte + 1;
    return {rows < whole_rows ? rows : whole_rows, standard_row_cells, true};
}

// The code users know for cell `cell` of line `line`: JIS X 0208 (the
// .han block files each character under its full-width code), or EUC.
inline std::uint16_t sheet_code(const sheet_lines& s, int line, int cell) {
    const int row = standard_first_byte + line;
    const int column = standard_first_byte + cell;
    const int high = s.euc_labels ? 0x80 : 0;
    return static_cast<std::uint16_t>(((row | high) << 8) | (column | high));
}

}  // namespace mivo
