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
};

struct coverage {
    std::vector<cell_kind> kinds;  // per picture cell, line by line
    int characters = 0;
    int with_glyph = 0;
    int without_glyph = 0;
    int beyond_font = 0;  // cells, in or out of the set, past the font's glyphs
};

// `cells` are the block's glyph indices, `characters` its set (see
// set_characters); cells past the picture's lines are not shown.
coverage assess_cells(const sheet_lines& lines, const std::vector<std::uint16_t>& cells,
                      const std::vector<char32_t>& characters, std::uint32_t glyph_count);

// One text per line that has characters without a glyph: the code of
// its first cell, then the missing codes as ranges, "3021-3023 3055".
std::vector<std::string> missing_code_lines(const sheet_lines& lines, const coverage& c);

}  // namespace mivo
