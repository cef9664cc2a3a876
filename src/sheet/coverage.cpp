/*
 * Classifies the cells of a sheet by whether the font draws their characters, and words the gaps
 * as code ranges. assess_cells comes first, since it sizes and fills the kinds the other steps
 * read. mark_windows_forms then refines some of those kinds, and missing_code_lines treats refined
 * and unrefined gaps alike, so its text is the same before or after that step.
 */
#include "sheet/coverage.h"

#include <cstdio>

#include "btron/code_map.h"
#include "sheet/character_set.h"

namespace mivo {
namespace {

std::string hex4(std::uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

int cells_beyond_font(const std::vector<std::uint16_t>& cells, std::uint32_t glyph_count) {
    int beyond = 0;
    for (const std::uint16_t glyph : cells) {
        // With 100 glyphs, index 99 passes and 100 counts; 0 is not counted, though it draws
        // nothing.
        if (glyph != no_glyph && glyph >= glyph_count) ++beyond;
    }
    return beyond;
}

coverage assess_cells(const sheet_lines& lines, const std::vector<std::uint16_t>& cells,
                      const std::vector<char32_t>& characters, std::uint32_t glyph_count) {
    coverage c;
    const std::size_t shown = static_cast<std::size_t>(lines.lines) * static_cast<std::size_t>(lines.cells_per_line);
    c.kinds.assign(shown, cell_kind::not_in_set);
    c.beyond_font = cells_beyond_font(cells, glyph_count);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::uint16_t glyph = cells[i];
        // Skipped cells keep not_in_set and enter no count except beyond_font, taken above over
        // the whole block.
        if (i >= shown || i >= characters.size() || characters[i] == not_a_character) continue;
        ++c.characters;
        const bool has_glyph = draws_glyph(glyph, glyph_count);
        c.kinds[i] = has_glyph ? cell_kind::with_glyph : cell_kind::without_glyph;
        ++(has_glyph ? c.with_glyph : c.without_glyph);
    }
    return c;
}

void mark_windows_forms(coverage& c, const std::vector<char32_t>& characters, const std::vector<form_glyph>& forms) {
    for (std::size_t i = 0; i < c.kinds.size() && i < characters.size(); ++i) {
        if (c.kinds[i] != cell_kind::without_glyph) continue;
        for (const form_glyph& form : forms) {
            if (form.standard != characters[i]) continue;
            // Only the kind changes: the cell stays in c.without_glyph, so the totals still add up
            // to c.characters.
            c.kinds[i] = cell_kind::windows_form;
            c.windows_forms.push_back({i, form});
        }
    }
}

std::vector<std::string> missing_code_lines(const sheet_lines& lines, const coverage& c) {
    std::vector<std::string> texts;
    for (int line = 0; line < lines.lines; ++line) {
        const std::size_t first = static_cast<std::size_t>(line) * static_cast<std::size_t>(lines.cells_per_line);
        std::string ranges;
        for (int cell = 0; cell < lines.cells_per_line;) {
            // Unchecked index: `lines` must be the layout that c was assessed with.
            if (!lacks_glyph(c.kinds[first + cell])) {
                ++cell;
                continue;
            }
            int end = cell;
            while (end + 1 < lines.cells_per_line && lacks_glyph(c.kinds[first + end + 1])) ++end;
            ranges += ranges.empty() ? "" : " ";
            ranges += hex4(sheet_code(lines, line, cell));
            if (end > cell) {
                ranges += '-';
                ranges += hex4(sheet_code(lines, line, end));
            }
            cell = end + 1;
        }
        if (!ranges.empty()) texts.push_back(hex4(sheet_code(lines, line, 0)) + ": " + ranges);
    }
    return texts;
}

}  // namespace mivo
