// Reading BTRON font files written by mivo and checking their cells
// against an independent glyph lookup (FreeType in the font tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/sfnt_builder.h"

namespace mivo::test {

// Where the characters of one conversion mode land.
struct target_set {
    const char* name;
    std::vector<std::string> options;  // command-line options after the font path
    std::uint16_t (*lookup)(std::uint32_t);
    std::uint16_t zen_start;
    std::uint16_t zen_end;
    int row_width;
    bool writes_han;
};
const target_set& jis_target();
const target_set& gb2312_target();
const target_set& ksc5601_target();

// The half-width block, the same in every mode.
constexpr std::uint16_t han_start = 0x2121;
constexpr std::uint16_t han_end = 0x257A;
constexpr int han_row_width = 90;

// Cell index of `code` in a block starting at `start` with rows of `row_width`.
int code_index(std::uint16_t code, int row_width, std::uint16_t start);
std::size_t cell_count(std::uint16_t start, std::uint16_t end, int row_width);

std::uint16_t get_le16(const byte_vector& data, std::size_t offset);
std::uint32_t get_le32(const byte_vector& data, std::size_t offset);

// What the header and block head of one output file must hold.
struct btron_file_layout {
    std::uint16_t first_code;
    std::uint16_t last_code;
    int row_width;
    std::uint16_t width_kind;               // 257 full-width, 258 half-width
    std::vector<std::uint16_t> family_name;  // up to 20 characters
};
// Checks size, header and block head with gtest expectations; returns the
// cells (empty when the file is too short to hold them).
std::vector<std::uint16_t> expect_btron_file(const byte_vector& file, const btron_file_layout& layout);

// The family name field as mivo fills it from a Macintosh name string.
std::vector<std::uint16_t> family_name_chars(const std::string& mac_name);

struct cell_comparison {
    std::size_t compared = 0;       // characters of the target set looked at
    std::size_t mismatches = 0;     // cells that disagree with the lookup
    std::size_t stray_cells = 0;    // cells no character reaches that are not 0xFFFF
    std::vector<std::string> examples;  // the first few problems, readable
};

// For every Unicode code point with a target code, compares its cell with
// `glyph_of(u)`; where that gives 0 the cell may be 0 or 0xFFFF. `han`
// is checked only when the mode writes a half-width file.
cell_comparison compare_cells(const target_set& target, const std::vector<std::uint16_t>& zen,
                              const std::vector<std::uint16_t>& han,
                              const std::function<std::uint32_t(std::uint32_t)>& glyph_of);

}  // namespace mivo::test
