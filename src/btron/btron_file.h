// Reading a BTRON font file back: the header must name one of the four
// blocks mivo writes, the file must have exactly that block's size and
// the block must start with its head. Nothing is read beyond the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "btron/code_layout.h"
#include "btron/little_endian.h"
#include "ttf/bytes.h"

namespace mivo {

enum class btron_file_error {
    none,
    unreadable,      // the file cannot be opened or read
    not_btron,       // no BTRON font header (magic or header length)
    unknown_layout,  // a header, but not one of the four blocks
    wrong_size,      // the file is shorter or longer than its block
    damaged_block,   // the block head is not 256, 0, 12
};

struct btron_file {
    const block_layout* layout = nullptr;
    std::vector<std::uint16_t> cells;  // one glyph index per block cell
    // What the header says, for messages about a refused file.
    std::uint16_t first_code = 0;
    std::uint16_t last_code = 0;
    std::uint16_t width_kind = 0;
    std::size_t size = 0;
};

// The layout whose header fields these are; null when none is.
const block_layout* find_block_layout(std::uint16_t first_code, std::uint16_t last_code, std::uint16_t width_kind);

// Checks and reads a whole file image into `out`.
btron_file_error parse_btron_file(bytes file, btron_file& out);

// Reads the file at `path` (never more than one byte beyond the largest
// block file, so that a longer file is refused without reading it all).
btron_file_error read_btron_file(const std::string& path, btron_file& out);

}  // namespace mivo
