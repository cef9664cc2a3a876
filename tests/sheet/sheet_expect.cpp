/*
 * Works out what a sheet must show and holds the real output against it. The file's glyph numbers
 * and the target set's Unicode lookup are turned into counts and one kind for each cell, without
 * looking at anything the sheet program made. That result must exist first: the picture check and
 * the count line only read it. Cells are numbered row by row in the file, the kind list and the
 * picture, so one index serves all three.
 */
#include "sheet/sheet_expect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "code/byte_jis.h"
#include "sheet/sheet_picture.h"

namespace mivo::test {

// The file must be long enough for all cells of the block, since each one is read at 140 + 2 * its
// index.
expected_sheet expect_cells(const byte_vector& file, const target_set& target, bool han, std::uint32_t glyph_count,
                            const std::vector<char32_t>& windows_forms) {
    expected_sheet e;
    const int row_width = han ? han_row_width : target.row_width;
    const std::uint16_t start = han ? han_start : target.zen_start;
    const std::size_t count = cell_count(start, han ? han_end : target.zen_end, row_width);
    e.kind.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t glyph = get_le16(file, 140 + 2 * i);
        // Counted over every cell, also those outside the character set, so a damaged number is
        // seen wherever it lies.
        if (glyph != 0xFFFF && glyph >= glyph_count) ++e.beyond;
    }
    // Goes from Unicode to codes, so cells that no character reaches keep kind 0, not in the set.
    for (std::uint32_t u = 1; u < 0x10000; ++u) {
        std::uint16_t code = target.lookup(u);
        // Codes below 0x100 belong to the .han file and two-byte codes to the .zen file.
        if (code == 0 || (code < 0x100) != han) continue;
        // The .han block is indexed by JIS code, so the byte has to be converted first.
        if (han) code = byte_to_jis(code);
        const int cell = code_index(code, row_width, start);
        const std::uint16_t glyph = get_le16(file, 140 + 2 * static_cast<std::size_t>(cell));
        const bool has = glyph != 0 && glyph != 0xFFFF && glyph < glyph_count;
        ++e.characters;
        // Each character counts on one side only, so the two always add up to the total.
        ++(has ? e.with : e.without);
        const bool form = std::find(windows_forms.begin(), windows_forms.end(), char32_t(u)) != windows_forms.end();
        // The Windows form matters only when the character itself has no glyph.
        e.kind[cell] = has ? 1 : form ? 3 : 2;
    }
    return e;
}

// Returns void because gtest's ASSERT macros leave the function with a plain return.
void expect_picture(const decoded_png& png, const grid_line& g, const expected_sheet& e) {
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, g.width);
    ASSERT_EQ(png.height, g.height);
    // Packed blocks hold whole 126-cell rows: a few cells past the last line.
    ASSERT_LE(static_cast<std::size_t>(g.columns * g.lines), e.kind.size());
    int wrong = 0;
    for (int line = 0; line < g.lines; ++line) {
        for (int column = 0; column < g.columns; ++column) {
            const int kind = e.kind[static_cast<std::size_t>(line * g.columns + column)];
            const int x0 = g.x + column * g.pitch, y0 = g.y + line * g.pitch;
            const std::uint8_t corner = png.at(x0, y0);
            // Wrong corners only raise the count; wrong inside pixels are also reported, until the
            // count reaches five.
            if (corner != grid_colour && corner != major_grid_colour) ++wrong;
            for (int y = y0 + 1; y < y0 + g.pitch; ++y) {
                for (int x = x0 + 1; x < x0 + g.pitch; ++x) {
                    const std::uint8_t p = png.at(x, y);
                    // A cell with a glyph may hold any value of the ink ramp, so this checks the
                    // kind of a cell and not which glyph is in it.
                    const bool right = kind == 0   ? p == not_in_set_colour
                                       : kind == 2 ? p == missing_colour
                                       : kind == 3 ? p >= windows_form_colour &&
                                                         p < windows_form_ramp_first + windows_form_ramp_levels
                                                   : p <= ink_colour;
                    if (!right && wrong++ < 5) {
                        ADD_FAILURE() << "cell " << column << " of line " << line << " at (" << x << ", " << y
                                      << "): " << int(p);
                    }
                }
            }
        }
        // The grid is closed by a line past the last column, and below by one past the last line.
        EXPECT_EQ(png.at(g.x + g.columns * g.pitch, g.y + line * g.pitch), major_grid_colour);
    }
    EXPECT_EQ(png.at(g.x, g.y + g.lines * g.pitch), major_grid_colour);
    EXPECT_EQ(wrong, 0);
}

// Ends with the line break, so comparing it with the start of the output fixes the whole line.
std::string count_line(const std::string& file, const char* set, const expected_sheet& e) {
    return "* " + file + ": " + set + ", " + std::to_string(e.characters) + " characters, " + std::to_string(e.with) +
           " with a glyph, " + std::to_string(e.without) + " without\n";
}

}  // namespace mivo::test
