// The straightforward walk of a cmap subtable, code by code in table
// order, each write replacing the last: slow on overlapping segments, but
// plainly right, so the converter's walkers are checked against it.
#pragma once

#include <cstdint>
#include <vector>

#include "btron/code_layout.h"
#include "ttf/cmap.h"

namespace mivo::test {

struct reference_blocks {
    std::vector<std::uint16_t> zen;  // cells, 0xFFFF where nothing was written
    std::vector<std::uint16_t> han;
};

reference_blocks reference_walk(const cmap_subtable& view, const encoding_record& record, const conv_mode& mode);

}  // namespace mivo::test
