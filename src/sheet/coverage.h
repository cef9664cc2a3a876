// What each cell of a sheet shows, the counts of the first line and the
// codes without a glyph, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/sheet_lines.h"

namespace mivo {

enum class cell_kind : std::uint8_t {
    not_in_set,     // the code is not a character of the set
    with_glyph,     // index 1 .. glyph count - 1
    without_glyph,  // 0xFFFF, 0 (.notdef) or an index the font lacks
    windows_form,   // without a glyph, but the font has the character's Windows form
};

// A cell's glyph index draws a glyph: not 0xFFFF, not 0 (.notdef), and
// one of the font's.
constexpr bool draws_glyph(std::uint16_t glyph, std::uint32_t glyph_count) {
    return glyph != 0 && glyph != 0xFFFF && glyph < glyph_count;
}

constexpr bool lacks_glyph(cell_kind k) { return k == cell_kind::without_glyph || k == cell_kind::windows_form; }

// A character the font lacks whose Windows form it maps (see code/unicode.h).
struct form_glyph {
    char32_t standard;
    char32_t windows;
    std::uint32_t glyph;  // of the Windows form
};

struct form_cell {
    std::size_t cell;  // picture cell
    form_glyph form;
};

struct coverage {
    std::vector<cell_kind> kinds;  // per picture cell, line by line
    int characters = 0;
    int with_glyph = 0;
    int without_glyph = 0;
    int beyond_font = 0;  // cells, in or out of the set, past the font's glyphs
    std::vector<form_cell> windows_forms;  // counted among those without a glyph, in cell order
};

// Cells, in or out of the set, whose index is past the font's glyphs (not
// 0xFFFF): a file made from another font has them.
int cells_beyond_font(const std::vector<std::uint16_t>& cells, std::uint32_t glyph_count);

// `cells` are the block's glyph indices, `characters` its set (see
// set_characters); cells past the picture's lines are not shown.
coverage assess_cells(const sheet_lines& lines, const std::vector<std::uint16_t>& cells,
                      const std::vector<char32_t>& characters, std::uint32_t glyph_count);

// Marks the cells without a glyph whose character is the standard form of
// one of `forms`.
void mark_windows_forms(coverage& c, const std::vector<char32_t>& characters, const std::vector<form_glyph>& forms);

// One text per line that has characters without a glyph: the code of
// its first cell, then the missing codes as ranges, "3021-3023 3055".
std::vector<std::string> missing_code_lines(const sheet_lines& lines, const coverage& c);

}  // namespace mivo
