// The walkers that fill the code map blocks from a cmap subtable, one per
// format. Cells end as a plain walk leaves them: codes visited in
// table order, and a later write to a cell replaces an earlier one.
#pragma once

#include "btron/code_map.h"

namespace mivo {

void map_format0(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view);

void map_format2(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view);

void map_format4(std::uint16_t zen_start, std::uint16_t zen_end, btroncmaptable& zen, std::uint16_t han_start,
                 std::uint16_t han_end, btroncmaptable& han, const cmap_subtable& view,
                 const encoding_record& record, int code_set, int row_width);

}  // namespace mivo
