/*
 * Builds the full-width and half-width glyph blocks of a BTRON font from one cmap subtable. Both
 * blocks are sized from their code ranges and filled with 0xFFFF, then the walker for the
 * subtable's format writes the glyphs it finds. The caller receives the blocks only when all of
 * this has succeeded.
 */
#include "btron/code_map.h"

#include <cstdio>
#include <algorithm>
#include <new>
#include <utility>

#include "btron/little_endian.h"
#include "btron/walkers.h"

namespace mivo {
namespace {

// A block of `size` bytes with its head set and every cell at 0xFFFF;
// empty when it cannot be allocated.
btroncmaptable new_block(std::uint32_t size) {
    // The nothrow form gives a null pointer instead of an exception, which the callers test
    // through data.
    btroncmaptable block{std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]), size};
    if (!block.data) return {};
    for (std::size_t i = 0; i < block_head.size(); ++i) put_le32(block.data.get() + 4 * i, block_head[i]);
    // Two 0xFF bytes make one 0xFFFF cell, so a code that no walker fills keeps that value.
    std::fill(block.data.get() + block_head_size, block.data.get() + size, std::uint8_t{0xFF});
    return block;
}

// 2 × code_index(end) + 14; a block whose end lies before its start still
// keeps its 12-byte head.
std::uint32_t block_size(std::uint16_t start, std::uint16_t end, int row_width) {
    // The 14 is the 12-byte head plus the last cell: the JIS range has last index 7895, giving 2 *
    // 7895 + 14 = 15804. The signed type lets a negative index be compared before the conversion
    // to unsigned.
    const long long size = 2LL * code_index(end, row_width, start) + 14;
    return size < static_cast<long long>(block_head_size) ? block_head_size : static_cast<std::uint32_t>(size);
}

}  // namespace

// Returns 0 on success and -1 on failure. Once the pointers are accepted, both output tables are
// emptied and both sizes set, so after a later failure the sizes are filled in but the tables hold
// nothing.
int make_btroncmaptable(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable* brv_zennkaku,
                        std::uint32_t* brv_zennkakusize, std::uint16_t han_start, std::uint16_t han_end,
                        btroncmaptable* brv_hannkaku, std::uint32_t* brv_hannkakusize,
                        const cmap_subtable& subtable, const encoding_record& record, int code_set,
                        int row_width) {
    if (!brv_zennkaku || !brv_zennkakusize || !brv_hannkaku || !brv_hannkakusize) {
        std::printf("# make_btroncmaptable(): brv_{zen,han}nkaku{,size} is NULL\n");
        return -1;
    }
    *brv_hannkaku = {};
    *brv_zennkaku = {};
    *brv_zennkakusize = block_size(zen_start, zen_end, row_width);
    *brv_hannkakusize = block_size(han_start, han_end, han_row_width);

    // Held locally until the end, so every early return frees what was allocated.
    btroncmaptable zen = new_block(*brv_zennkakusize);
    if (!zen.data) {
        std::printf("# make_btroncmaptable(): memory allocation error (zenkaku)\n");
        return -1;
    }
    btroncmaptable han = new_block(*brv_hannkakusize);
    if (!han.data) {
        std::printf("# make_btroncmaptable(): memory allocation error (hankaku)\n");
        return -1;
    }

    switch (subtable.format) {
    case 0:
        map_format0(zen_start, zen_end, zen, han_start, han_end, han, subtable);
        break;
    case 2:
        map_format2(zen_start, zen_end, zen, han_start, han_end, han, subtable);
        break;
    case 4:
        // Only this walker also takes the encoding record, the code set and the row width.
        map_format4(zen_start, zen_end, zen, han_start, han_end, han, subtable, record, code_set, row_width);
        break;
    default:
        std::printf("# make_btroncmaptable(): cmap format %d is unsupported\n", subtable.format);
        return -1;
    }
    *brv_zennkaku = std::move(zen);
    *brv_hannkaku = std::move(han);
    return 0;
}

}  // namespace mivo
