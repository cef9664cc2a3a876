/*
 * Turns the bytes of a BTRON font file into a list of glyph cells, or into the reason for refusing
 * them. Reading from a path loads a bounded number of bytes and hands them to the parser, which
 * identifies the layout from three header fields and checks the exact size before touching the
 * block.
 */
#include "btron/btron_file.h"

#include <algorithm>

#include "io/input_file.h"

namespace mivo {
namespace {

constexpr std::size_t largest_file_size() {
    std::size_t largest = 0;
    for (const block_layout& l : block_layouts) largest = std::max(largest, layout_file_size(l));
    return largest;
}

}  // namespace

// All three fields are needed: the default .zen and .han blocks both start at 0x2121 and differ in
// last code and width.
const block_layout* find_block_layout(std::uint16_t first_code, std::uint16_t last_code, std::uint16_t width_kind) {
    for (const block_layout& l : block_layouts) {
        if (l.first_code == first_code && l.last_code == last_code && l.width_kind == width_kind) return &l;
    }
    return nullptr;
}

// The header fields and size are stored before the checks that can refuse them, so a message can
// quote them; cells stays empty on any error.
btron_file_error parse_btron_file(bytes file, btron_file& out) {
    out = btron_file{};
    out.size = file.size();
    if (!fits(file, 0, font_header_size) || get_le32(file, magic_at) != font_header_magic ||
        get_le32(file, header_length_at) != font_header_size) {
        return btron_file_error::not_btron;
    }
    out.first_code = get_le16(file, first_code_at);
    out.last_code = get_le16(file, last_code_at);
    out.width_kind = get_le16(file, width_kind_at);
    out.layout = find_block_layout(out.first_code, out.last_code, out.width_kind);
    if (out.layout == nullptr) return btron_file_error::unknown_layout;
    // An exact size keeps all the reads below inside the file: the last of the 7896 JIS cells sits
    // at block offset 12 + 2 * 7895 = 15802, in a block of 15804 bytes.
    if (file.size() != layout_file_size(*out.layout)) return btron_file_error::wrong_size;

    const bytes block = file.subspan(font_header_size);
    for (std::size_t i = 0; i < block_head.size(); ++i) {
        if (get_le32(block, 4 * i) != block_head[i]) return btron_file_error::damaged_block;
    }
    const int count = layout_cell_count(*out.layout);
    out.cells.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.cells[i] = get_le16(block, block_head_size + 2 * static_cast<std::size_t>(i));
    return btron_file_error::none;
}

btron_file_error read_btron_file(const std::string& path, btron_file& out) {
    out = btron_file{};
    // One byte more than the largest layout tells a file that is too long.
    const std::size_t limit = largest_file_size() + 1;
    std::vector<std::uint8_t> data;
    std::uint64_t whole_size = 0;
    if (!read_regular_file(path, limit, data, whole_size)) return btron_file_error::unreadable;
    const btron_file_error error = parse_btron_file(bytes(data.data(), data.size()), out);
    // A file longer than the read reports its real size.
    if (error == btron_file_error::wrong_size && data.size() == limit) out.size = static_cast<std::size_t>(whole_size);
    return error;
}

}  // namespace mivo
