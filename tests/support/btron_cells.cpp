/*
 * Checks a converted file in two stages that share one cell numbering. The first compares the size
 * and fixed fields, then hands back the cells as plain 16-bit numbers. The second walks the
 * Unicode range, turns each character into a target code and then a cell index, and compares that
 * cell with an independent glyph lookup. Cells that no character led to are examined last, so
 * values written to the wrong place show up too.
 */
#include "support/btron_cells.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "code/byte_jis.h"
#include "code/unicode.h"

namespace mivo::test {
namespace {

constexpr std::size_t header_size = 128;
constexpr std::size_t block_head_size = 12;
constexpr std::size_t max_examples = 10;
constexpr std::uint16_t empty_cell = 0xFFFF;

bool in_range(std::uint16_t code, std::uint16_t first, std::uint16_t last) { return first <= code && code <= last; }

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

// Only the examples stop at max_examples; the counters in the result are kept by the callers and
// go on rising.
void note(cell_comparison& result, const std::string& problem) {
    if (result.examples.size() < max_examples) result.examples.push_back(problem);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Rows are
// 94 wide because low bytes run from 0x21 to 0x7E.
const target_set& jis_target() {
    static const target_set target{"JIS X 0208", {}, unicode_to_jis, 0x2121, 0x747E, 94, true};
    return target;
}

// Low bytes run from 0x80 to 0xFD here, which gives the row width of 126.
const target_set& gb2312_target() {
    static const target_set target{"GB2312", {"-gb"}, unicode_to_gb2312, 0x2180, 0x61FD, 126, false};
    return target;
}

const target_set& ksc5601_target() {
    static const target_set target{"KSC5601", {"-ksc"}, unicode_to_ksc5601, 0xB780, 0xFCFD, 126, false};
    return target;
}

// The high byte picks the row and the low byte the column, both relative to `start`. With start
// 0x2121 and width 94, 0x2122 is cell 1 and 0x2221 is cell 94. A code before `start` can give a
// negative index, so callers check the range first.
int code_index(std::uint16_t code, int row_width, std::uint16_t start) {
    return ((code & 0xFF) - (start & 0xFF)) + row_width * ((code >> 8) - (start >> 8));
}

// The end code has a cell of its own, hence the 1 added: 0x2121 to 0x747E in rows of 94 is 93 + 94
// * 83 + 1 = 7896 cells.
std::size_t cell_count(std::uint16_t start, std::uint16_t end, int row_width) {
    return static_cast<std::size_t>(code_index(end, row_width, start) + 1);
}

std::uint16_t get_le16(const byte_vector& data, std::size_t offset) {
    if (offset + 2 > data.size()) return 0;
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

std::uint32_t get_le32(const byte_vector& data, std::size_t offset) {
    // Widened before the shift, since a 16-bit value would be promoted to int and a high half of
    // 0x8000 or more would not fit.
    return get_le16(data, offset) | (std::uint32_t{get_le16(data, offset + 2)} << 16);
}

std::vector<std::uint16_t> family_name_chars(const std::string& mac_name) {
    std::vector<std::uint16_t> chars;
    for (std::size_t i = 0; i < mac_name.size() && i < 20; ++i) {
        chars.push_back(byte_to_jis(static_cast<std::uint8_t>(mac_name[i])));
    }
    return chars;
}

std::vector<std::uint16_t> expect_btron_file(const byte_vector& file, const btron_file_layout& layout) {
    const std::size_t cells = cell_count(layout.first_code, layout.last_code, layout.row_width);
    EXPECT_EQ(file.size(), header_size + block_head_size + 2 * cells);
    // The expectation above does not stop the function, so this return keeps the reads below
    // inside the file. A file that is too long fails the expectation but is still read.
    if (file.size() < header_size + block_head_size + 2 * cells) return {};

    const byte_vector leading(file.begin(), file.begin() + 16);
    const byte_vector expected_leading{0x21, 0x00, 0xC6, 0x60, 0, 0, 0, 0, 0, 0, 0x40, 0x4C, 0x2B, 0x44, 0x4E, 0x42};
    EXPECT_EQ(leading, expected_leading);
    for (std::size_t offset = 16; offset < 60; ++offset) EXPECT_EQ(file[offset], 0) << "header byte " << offset;
    std::vector<std::uint16_t> family;
    for (std::size_t i = 0; i < 20; ++i) family.push_back(get_le16(file, 60 + 2 * i));
    std::vector<std::uint16_t> expected_family = layout.family_name;
    // Pads a short name with zeros to fill the field: 20 characters of 2 bytes from offset 60 end
    // at 100, where the first code stands.
    expected_family.resize(20, 0);
    EXPECT_EQ(family, expected_family);
    EXPECT_EQ(get_le16(file, 100), layout.first_code);
    EXPECT_EQ(get_le16(file, 102), layout.last_code);
    EXPECT_EQ(get_le16(file, 104), layout.width_kind);
    EXPECT_EQ(get_le32(file, 106), 0u);
    EXPECT_EQ(get_le16(file, 110), 259);
    EXPECT_EQ(get_le32(file, 112), 0u);
    EXPECT_EQ(get_le32(file, 116), 0u);
    EXPECT_EQ(get_le32(file, 120), 128u);
    EXPECT_EQ(get_le32(file, 124), 0u);

    EXPECT_EQ(get_le32(file, 128), 256u);
    EXPECT_EQ(get_le32(file, 132), 0u);
    EXPECT_EQ(get_le32(file, 136), 12u);

    std::vector<std::uint16_t> result(cells);
    for (std::size_t i = 0; i < cells; ++i) result[i] = get_le16(file, header_size + block_head_size + 2 * i);
    return result;
}

cell_comparison compare_cells(const target_set& target, const std::vector<std::uint16_t>& zen,
                              const std::vector<std::uint16_t>& han,
                              const std::function<std::uint32_t(std::uint32_t)>& glyph_of) {
    cell_comparison result;
    std::vector<bool> zen_reached(zen.size()), han_reached(han.size());

    // The counter is 32 bits wide because a 16-bit one would wrap after 0xFFFF and never end the
    // loop.
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
        const std::uint16_t code = target.lookup(u);
        if (code == 0) continue;
        ++result.compared;

        const std::vector<std::uint16_t>* block = &zen;
        std::vector<bool>* reached = &zen_reached;
        // Stays -1 when the code has no place in its block, which is counted as a mismatch below.
        int index = -1;
        // A single-byte code belongs to the half-width block and is placed by its two-byte JIS
        // form. In a mode that writes no such block it keeps index -1.
        if (code < 0x100) {
            const std::uint16_t full = byte_to_jis(code);
            if (target.writes_han && in_range(full, han_start, han_end)) {
                index = code_index(full, han_row_width, han_start);
            }
            block = &han;
            reached = &han_reached;
        } else if (in_range(code, target.zen_start, target.zen_end)) {
            index = code_index(code, target.row_width, target.zen_start);
        }
        if (index < 0 || static_cast<std::size_t>(index) >= block->size()) {
            ++result.mismatches;
            note(result, "U+" + hex(u) + ": code " + hex(code) + " has no cell");
            // Marked before the comparison, so a cell with the wrong glyph counts as a mismatch
            // and not as a stray as well.
            continue;
        }
        (*reached)[static_cast<std::size_t>(index)] = true;
        const std::uint16_t cell = (*block)[static_cast<std::size_t>(index)];
        const std::uint32_t expected = glyph_of(u);
        const bool agrees = cell == expected || (expected == 0 && cell == empty_cell);
        if (!agrees) {
            ++result.mismatches;
            note(result, "U+" + hex(u) + " (code " + hex(code) + "): cell " + std::to_string(cell) +
                             ", expected glyph " + std::to_string(expected));
        }
    }

    auto count_strays = [&result](const std::vector<std::uint16_t>& cells, const std::vector<bool>& reached,
                                  const char* block_name) {
        // Only 0xFFFF passes as unused: a 0 in a cell that no character reaches is a stray.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (reached[i] || cells[i] == empty_cell) continue;
            ++result.stray_cells;
            note(result, std::string(block_name) + " cell " + std::to_string(i) + " holds " +
                             std::to_string(cells[i]) + " but no character reaches it");
        }
    };
    count_strays(zen, zen_reached, "full-width");
    count_strays(han, han_reached, "half-width");
    return result;
}

}  // namespace mivo::test
