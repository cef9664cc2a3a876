// Tools that let a walker visit each character code once (code_painter)
// while leaving the cells exactly as a walk in table order would, where a
// later write replaces an earlier one.
#pragma once

#include <cstdint>
#include <vector>

#include "btron/code_map.h"
#include "ttf/code_painter.h"

namespace mivo {

// A block whose cells remember the walk position of their last write, so
// that writes may come in any order: the write latest in walk order wins.
struct ordered_block {
    block_target target;
    std::vector<std::uint32_t> written_at;  // walk key + 1 of the cell's write; 0 = none

    explicit ordered_block(const block_target& t)
        : target(t), written_at(static_cast<std::size_t>(cell_count(*t.block)), 0) {}

    void place(std::uint32_t code, std::uint16_t glyph, std::uint32_t walk_key) {
        if (!target.in_range(code)) return;
        const int index = target.index_of(code);
        if (index < 0 || index >= static_cast<int>(written_at.size())) return;
        if (written_at[index] > walk_key) return;
        written_at[index] = walk_key + 1;
        set_cell(*target.block, index, glyph);
    }
};

// Places a glyph in a block without regard to order (walks whose codes
// never share a cell, or that come in walk order anyway).
inline void place(const block_target& target, std::uint16_t code, std::uint16_t glyph) {
    cell_writer(target).place(code, glyph);
}

}  // namespace mivo
