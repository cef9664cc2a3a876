// The code ranges of the blocks mivo writes: the parameters of the three
// conversion modes, and the four blocks as a reader of a BTRON file
// tells them apart by their header.
#pragma once

#include <cstdint>

#include "btron/code_map.h"
#include "btron/font_header.h"

namespace mivo {

// A 94 x 94 national set: rows and cells 0x21..0x7E.
constexpr int standard_row_cells = 94;
constexpr std::uint8_t standard_first_byte = 0x21;

struct conv_mode {
    std::uint16_t code_set;  // 0x0208, 0x2312 or 0x5601
    int row_width;           // cells per full-width row
    std::uint16_t zen_start;
    std::uint16_t zen_end;
    std::uint16_t han_start;
    std::uint16_t han_end;
};

constexpr conv_mode jis_mode{0x0208, standard_row_cells, 0x2121, 0x747E, 0x2121, 0x257A};
constexpr conv_mode gb2312_mode{0x2312, 126, 0x2180, 0x61FD, 0x2121, 0x257A};
constexpr conv_mode ksc5601_mode{0x5601, 126, 0xB780, 0xFCFD, 0x2121, 0x257A};

// One of the four blocks: default .zen, .han, -gb .zen, -ksc .zen.
struct block_layout {
    const char* set_name;  // as users know the character set
    std::uint16_t first_code;
    std::uint16_t last_code;
    std::uint16_t width_kind;  // width_full or width_half
    int row_width;             // cells per block row
};

constexpr block_layout jis_zen_layout{"JIS X 0208", jis_mode.zen_start, jis_mode.zen_end, width_full,
                                      jis_mode.row_width};
constexpr block_layout jis_han_layout{"JIS X 0201", jis_mode.han_start, jis_mode.han_end, width_half,
                                      han_row_width};
constexpr block_layout gb2312_layout{"GB2312", gb2312_mode.zen_start, gb2312_mode.zen_end, width_full,
                                     gb2312_mode.row_width};
constexpr block_layout ksc5601_layout{"KS C 5601", ksc5601_mode.zen_start, ksc5601_mode.zen_end, width_full,
                                      ksc5601_mode.row_width};
constexpr block_layout block_layouts[] = {jis_zen_layout, jis_han_layout, gb2312_layout, ksc5601_layout};

// Cells of a block: whole rows from its first to its last code.
constexpr int layout_cell_count(const block_layout& l) {
    return code_index(l.last_code, l.row_width, l.first_code) + 1;
}

// Bytes of the BTRON file that holds the block: header, block head, cells.
constexpr std::size_t layout_file_size(const block_layout& l) {
    return font_header_size + block_head_size + 2 * static_cast<std::size_t>(layout_cell_count(l));
}

static_assert(layout_cell_count(jis_zen_layout) == 7896 && layout_file_size(jis_zen_layout) == 15932);
static_assert(layout_cell_count(jis_han_layout) == 450 && layout_file_size(jis_han_layout) == 1040);
static_assert(layout_cell_count(gb2312_layout) == 8190 && layout_file_size(gb2312_layout) == 16520);
static_assert(layout_cell_count(ksc5601_layout) == 8820 && layout_file_size(ksc5601_layout) == 17780);

}  // namespace mivo
