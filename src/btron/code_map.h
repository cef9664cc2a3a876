// The code map block of a BTRON font file: a 12-byte head (little-endian
// 256, 0, 12) followed by one little-endian 16-bit glyph index per cell,
// 0xFFFF where the font has no glyph for that code.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "btron/little_endian.h"
#include "ttf/cmap.h"

namespace mivo {

constexpr int han_row_width = 90;  // half-width rows cover cells 0x21..0x7A
constexpr std::size_t block_head_size = 12;
// The head: three 32-bit words, the last its own length.
constexpr std::array<std::uint32_t, 3> block_head{256, 0, block_head_size};
constexpr std::uint16_t no_glyph = 0xFFFF;

// Position of `code` in rows of `row_width` cells counted from code 0;
// only the low 16 bits count.
constexpr int cell_position(std::uint32_t code, int row_width) {
    return static_cast<int>((code >> 8) & 0xFF) * row_width + static_cast<int>(code & 0xFF);
}

// Cell index of `code` in a block starting at `start` with `row_width`
// cells per row; negative in front of the block.
constexpr int code_index(std::uint32_t code, int row_width, std::uint32_t start) {
    return cell_position(code, row_width) - cell_position(start, row_width);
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
    put_le16(block.data.get() + block_head_size + 2 * static_cast<std::size_t>(index), glyph);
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

// A block's cells as a walk writes them, copied out of the block: a
// cell write cannot change where the cells lie or how many there are, so
// a walk keeps these in registers instead of reading them again after
// each write.
struct cell_writer {
    std::uint8_t* cells;
    unsigned count;
    std::uint32_t first;  // the codes placed: first to first + span
    std::uint32_t span;
    int row_width;
    int origin;  // cell_position of the block's start

    // Only codes from `lowest` up, for a walk that sends lower ones to
    // another block.
    explicit cell_writer(const block_target& t, std::uint16_t lowest = 0)
        : cells(t.block->data.get() + block_head_size),
          count(static_cast<unsigned>(cell_count(*t.block))),
          first(std::max(t.start, lowest)),
          span(t.end >= first ? t.end - first : 0),
          row_width(t.row_width),
          origin(cell_position(t.start, t.row_width)) {
        if (t.end < first) first = 0x10000;  // beyond every code: none is placed
    }

    // One subtraction and one comparison: the walks test every code.
    bool in_range(std::uint16_t code) const { return code - first <= span; }

    void place(std::uint16_t code, std::uint16_t glyph) const {
        if (!in_range(code)) return;
        const unsigned index = static_cast<unsigned>(cell_position(code, row_width) - origin);
        if (index >= count) return;  // also in front of the block
        put_le16(cells + 2 * std::size_t{index}, glyph);
    }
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
