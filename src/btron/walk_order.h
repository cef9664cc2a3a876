// Tools that let a walker visit each character code once while leaving
// the cells exactly as a walk in table order would, where a later write
// replaces an earlier one. Overlapping segments or subheaders then cost
// time linear in the table size plus 65,536, not in the codes they cover.
#pragma once

#include <cstdint>
#include <vector>

#include "btron/code_map.h"

namespace mivo {

// Hands out the 65,536 codes first come, first served: each code goes to
// the first interval painted over it.
struct code_painter {
    std::vector<std::uint32_t> next_free;  // the first unclaimed code >= i; 65536 ends

    code_painter() : next_free(65537) {
        for (std::uint32_t i = 0; i <= 65536; ++i) next_free[i] = i;
    }

    std::uint32_t find(std::uint32_t code) {
        while (next_free[code] != code) {
            next_free[code] = next_free[next_free[code]];
            code = next_free[code];
        }
        return code;
    }

    // True once a code has been claimed: its entry then points past it.
    // Unlike find(), this never follows a chain of claimed codes.
    bool claimed(std::uint32_t code) const { return next_free[code] != code; }

    // Calls claim(code) for each unclaimed code of [first, last] (both
    // below 65536) and marks it claimed.
    template <class Claim>
    void paint(std::uint32_t first, std::uint32_t last, Claim&& claim) {
        for (std::uint32_t code = find(first); code <= last; code = find(code + 1)) {
            claim(code);
            next_free[code] = code + 1;
        }
    }
};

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
