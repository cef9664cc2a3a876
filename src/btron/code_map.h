// The code map block of a BTRON font file: a 12-byte head (little-endian
// 256, 0, 12) followed by one little-endian 16-bit glyph index per cell,
// 0xFFFF where the font has no glyph for that code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ttf/cmap.h"

namespace mivo {

constexpr int han_row_width = 90;  // half-width rows cover cells 0x21..0x7A
constexpr std::size_t block_head_size = 12;
// The head: three 32-bit words, the last its own length.
constexpr std::array<std::uint32_t, 3> block_head{256, 0, block_head_size};
constexpr std::uint16_t no_glyph = 0xFFFF;

// Cell index of `code` in a block starting at `start` with `row_width`
// cells per row; negative in front of the block. Low 16 bits count.
constexpr int code_index(std::uint32_t code, int row_width, std::uint32_t start) {
    const int cell = static_cast<int>(code & 0xFF) - static_cast<int>(start & 0xFF);
    const int row = static_cast<int>((code >> 8) & 0xFF) - static_cast<int>((start >> 8) & 0xFF);
    return cell + row_width * row;
}

struct btroncmaptable {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

inline int cell_count(const btroncmaptable& block) {
    return block.size < block_head_size ? 0 : static_cast<int>((block.size - block_head_size) / 2);
}

inline void set_cell(btroncmaptable& block, int index, std::uint16_t glyph) {
    if (index < 0 || index >= cell_count(block)) return;
    std::uint8_t* cell = block.data.get() + block_head_size + 2 * static_cast<std::size_t>(index);
    cell[0] = static_cast<std::uint8_t>(glyph & 0xFF);
    cell[1] = static_cast<std::uint8_t>(glyph >> 8);
}

inline std::uint16_t get_cell(const btroncmaptable& block, int index) {
    if (index < 0 || index >= cell_count(block)) return no_glyph;
    const std::uint8_t* cell = block.data.get() + block_head_size + 2 * static_cast<std::size_t>(index);
    return static_cast<std::uint16_t>(cell[0] | (cell[1] << 8));
}

// One block's code range and row width, as the walkers place codes in it.
struct block_target {
    btroncmaptable* block;
    std::uint16_t start;
    std::uint16_t end;
    int row_width;

    bool in_range(std::uint32_t code) const { return code >= start && code <= end; }
    int index_of(std::uint32_t code) const { return code_index(code, row_width, start); }
};

// Builds both blocks from the subtable. 0 on success, the blocks and
// their sizes in bytes stored; -1 on failure, with a message printed and
// no block handed over.
int make_btroncmaptable(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable* brv_zennkaku,
                        std::uint32_t* brv_zennkakusize, std::uint16_t han_start, std::uint16_t han_end,
                        btroncmaptable* brv_hannkaku, std::uint32_t* brv_hannkakusize,
                        const cmap_subtable& subtable, const encoding_record& record, int code_set,
                        int row_width);

}  // namespace mivo
