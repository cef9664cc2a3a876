// The pure parts of a sheet: its geometry, the lines of each layout, the
// characters of each set and what each cell shows.
#include <gtest/gtest.h>

#include "code/unicode.h"
#include "sheet/character_set.h"
#include "sheet/coverage.h"
#include "sheet/label_face.h"
#include "sheet/sheet_picture.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_lines.h"

namespace mivo {
namespace {

// The expected numbers follow one sum. At 24 px the pitch is 32, so 94 columns from x 72 end at 72
// + 94 * 32 = 3080, and one more pixel and a 16 pixel margin give the width of 3097. The height of
// 2819 comes the same way from y 114 and 84 lines. In the last two rows the grid is narrower than
// the title or the legend, so the text plus 16 pixels on each side sets the width instead.
TEST(SheetGeometry, Cases) {
    const struct {
        const char* what;
        int columns, lines, px, title_width, legend_chars;
        int pitch, origin_x, origin_y, width, height, label_scale;
    } cases[] = {
        {"JIS X 0208 at the default size", 94, 84, 24, 720, 60, 32, 72, 114, 3097, 2819, 2},
        {".han at the default size", 90, 5, 24, 720, 60, 32, 72, 114, 2969, 291, 2},
        {"smallest size", 94, 84, 8, 480, 60, 16, 36, 62, 1549, 1415, 1},
        {"largest size", 94, 93, 128, 960, 60, 136, 108, 166, 12917, 12839, 3},
        {"long title widens the picture", 2, 1, 24, 1800, 10, 32, 72, 114, 16 + 100 * 18 + 16, 163, 2},
        {"long legend widens the picture", 2, 1, 24, 180, 200, 32, 72, 114, 16 + 200 * 12 + 16, 163, 2},
    };
    for (const auto& c : cases) {
        const sheet_geometry g = sheet_geometry_for(c.columns, c.lines, c.px, c.title_width, c.legend_chars);
        EXPECT_EQ(g.pitch, c.pitch) << c.what;
        EXPECT_EQ(g.origin_x, c.origin_x) << c.what;
        EXPECT_EQ(g.origin_y, c.origin_y) << c.what;
        EXPECT_EQ(g.width, c.width) << c.what;
        EXPECT_EQ(g.height, c.height) << c.what;
        EXPECT_EQ(g.label_scale, c.label_scale) << c.what;
    }
}

// At every allowed size the parts keep clear of one another.
TEST(SheetGeometry, PartsNeverOverlapAtAnySize) {
    for (int px = min_glyph_px; px <= max_glyph_px; ++px) {
        SCOPED_TRACE(px);
        // The title width has to be worked out with the title scale of this same px, because the
        // geometry takes it as finished pixels and does not measure the text itself.
        const sheet_geometry g = sheet_geometry_for(94, 84, px, 50 * label_advance * sheet_title_scale(px), 70);
        const int label_line = label_line_height * g.label_scale;
        EXPECT_EQ(g.pitch, px + 2 * g.glyph_inset);
        EXPECT_LE(g.title_y + label_line_height * g.title_scale, g.legend_y);
        EXPECT_LE(g.legend_y + label_line, g.marks_y);
        EXPECT_LE(g.marks_y + label_line, g.origin_y);
        // Row labels stand left of the grid, so the widest one and a margin on both sides must fit
        // before origin_x.
        EXPECT_LE(label_text_width(row_label_chars, g.label_scale) + 2 * g.margin, g.origin_x);
        EXPECT_LE(label_glyph_height * g.label_scale, g.pitch);  // a row label fits its line
        // Only a lower bound, since a long title or legend may make the picture wider than the
        // grid. The height below has no such case and must match exactly.
        EXPECT_LE(g.origin_x + 94 * g.pitch + 1, g.width);
        EXPECT_EQ(g.origin_y + 84 * g.pitch + 1 + 2 * g.margin, g.height);
    }
}

TEST(SheetLines, EachLayout) {
    const struct {
        const block_layout& layout;
        int lines, cells;
        std::uint16_t first_label, last_label, last_code;
    } cases[] = {
        {jis_zen_layout, 84, 94, 0x2121, 0x7421, 0x747E},
        {jis_han_layout, 5, 90, 0x2121, 0x2521, 0x257A},
        {gb2312_layout, 87, 94, 0xA1A1, 0xF7A1, 0xF7FE},
        {ksc5601_layout, 93, 94, 0xA1A1, 0xFDA1, 0xFDFE},
    };
    for (const auto& c : cases) {
        const sheet_lines s = lines_of(c.layout);
        EXPECT_EQ(s.lines, c.lines) << c.layout.set_name;
        EXPECT_EQ(s.cells_per_line, c.cells) << c.layout.set_name;
        EXPECT_EQ(sheet_code(s, 0, 0), c.first_label) << c.layout.set_name;
        EXPECT_EQ(sheet_code(s, s.lines - 1, 0), c.last_label) << c.layout.set_name;
        EXPECT_EQ(sheet_code(s, s.lines - 1, s.cells_per_line - 1), c.last_code) << c.layout.set_name;
        // A layout may have more cells than the sheet shows but not fewer, or drawing the last
        // lines would read past the cells of the file.
        EXPECT_LE(s.lines * s.cells_per_line, layout_cell_count(c.layout)) << c.layout.set_name;
    }
}

TEST(CharacterSet, CountsAndPlaces) {
    const struct {
        const block_layout& layout;
        int characters;
        std::uint16_t shown_code;  // as the sheet labels it
        char32_t character;
        std::uint16_t not_a_character_code;
    } cases[] = {
        {jis_zen_layout, 6879, 0x3021, U'亜', 0x222F}, {jis_han_layout, 158, 0x2341, U'A', 0x2321},
        {jis_han_layout, 158, 0x216F, U'¥', 0x2221},   {jis_han_layout, 158, 0x2131, U'‾', 0x252C},
        {jis_han_layout, 158, 0x2573, U'ﾝ', 0x2574},   {gb2312_layout, 7444, 0xB0A1, U'啊', 0xA2A1},
        {ksc5601_layout, 8224, 0xB0A1, U'가', 0xA2E8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout.set_name) + " " + std::to_string(c.shown_code));
        const std::vector<char32_t> set = set_characters(c.layout);
        // The set keeps a place for each cell, with not_a_character in the holes, so its size is
        // not the number of characters and the holes have to be left out of the count.
        EXPECT_EQ(std::count_if(set.begin(), set.end(), [](char32_t u) { return u != not_a_character; }), c.characters);
        const sheet_lines s = lines_of(c.layout);
        // Turns a printed code back into an index, the reverse of sheet_code. The line length
        // matters: 0x3021 in rows of 94 is 15 * 94 + 0 = 1410, while 0x2341 in the .han rows of 90
        // is 2 * 90 + 32 = 212.
        auto index_of = [&s](std::uint16_t code) {
            const int high = s.euc_labels ? 0xA1 : 0x21;
            return ((code >> 8) - high) * s.cells_per_line + ((code & 0xFF) - high);
        };
        EXPECT_EQ(set[index_of(c.shown_code)], c.character);
        EXPECT_EQ(set[index_of(c.not_a_character_code)], not_a_character);
    }
}

TEST(Coverage, KindsCountsAndMissingRanges) {
    const sheet_lines s = lines_of(jis_zen_layout);
    const std::vector<char32_t> set = set_characters(jis_zen_layout);
    // Glyph 7 is valid in a font of 100 glyphs, so each cell starts out covered and only the cells
    // changed below can alter the counts.
    std::vector<std::uint16_t> cells(set.size(), 7);
    // Row 0x21: 2122-2124 missing in three ways; 2126 past the font's 100 glyphs.
    cells[1] = 0xFFFF, cells[2] = 0, cells[3] = 0xFFFF, cells[5] = 100, cells[6] = 99;
    cells[94 + 14] = 500;  // 0x222F is not a character: beyond the font, not "without"
    const coverage c = assess_cells(s, cells, set, 100);
    EXPECT_EQ(c.characters, 6879);
    // The four are 2122, 2123, 2124 and 2126. Index 100 counts as missing because glyphs are
    // numbered from 0, which makes 99 in the next cell the last valid one.
    EXPECT_EQ(c.without_glyph, 4);
    EXPECT_EQ(c.with_glyph, 6875);
    // Counted over all cells, characters or not: index 100 at 2126 and 500 at 222F. The value
    // 0xFFFF marks an empty cell and is not counted here, so 2126 is the one cell in both this
    // count and the one for missing glyphs.
    EXPECT_EQ(c.beyond_font, 2);
    EXPECT_EQ(c.kinds[0], cell_kind::with_glyph);
    EXPECT_EQ(c.kinds[5], cell_kind::without_glyph);
    EXPECT_EQ(c.kinds[6], cell_kind::with_glyph);
    EXPECT_EQ(c.kinds[94 + 14], cell_kind::not_in_set);
    // 2125 still has glyph 7, which ends the first range; a single missing code is printed without
    // a dash.
    EXPECT_EQ(missing_code_lines(s, c), std::vector<std::string>{"2121: 2122-2124 2126"});

    // EUC codes, and a run of missing codes broken by non-characters.
    const sheet_lines gb = lines_of(gb2312_layout);
    const std::vector<char32_t> gb_set = set_characters(gb2312_layout);
    std::vector<std::uint16_t> gb_cells(gb_set.size(), 0xFFFF);
    for (std::size_t i = 0; i < gb_cells.size(); ++i) {
        // Cells 94 to 187 are row A2. They stay 0xFFFF while the rest get a valid glyph, so one
        // line of output is expected.
        if (i < 94 || i >= 2 * 94) gb_cells[i] = 3;
    }
    const coverage g = assess_cells(gb, gb_cells, gb_set, 100);
    EXPECT_EQ(g.beyond_font, 0);
    // A2E3, A2E4, A2EF and A2F0 hold no character, so they are neither listed nor bridged by a
    // range. The codes before A2B1 and after A2FC are left out for the same reason.
    EXPECT_EQ(missing_code_lines(gb, g), std::vector<std::string>{"A2A1: A2B1-A2E2 A2E5-A2EE A2F1-A2FC"});
}

TEST(LabelFace, PrintableAsciiAndClipping) {
    for (int c = 0; c < 128; ++c) EXPECT_EQ(label_face_has(static_cast<char>(c)), c >= 0x20 && c < 0x7F) << c;

    // 'L' at scale 2: its upright and foot, and nothing drawn outside the band.
    band b;
    // The band is 20 pixels wide and covers picture rows 10 to 29. Labels and band_row both take
    // picture rows, so row 10 is the first one that may be read.
    reset_band(b, 20, 10, 20, page_colour);
    draw_label(b, 2, 10, "L", 2, ink_colour);
    draw_label(b, -500, -500, "clipped away", 3, ink_colour);
    // The first H fills x 15 to 19, up to the right edge, and the second starts outside the band.
    // Their rows also run past row 29, so both edges cut this label.
    draw_label(b, 15, 25, "HH", 1, label_colour);
    auto at = [&b](int x, int y) { return band_row(b, y)[x]; };
    // A letter is 5 by 7 dots, so at scale 2 the L covers x 2 to 11 and y 10 to 23. The checks sit
    // on those borders and one pixel beyond them.
    EXPECT_EQ(at(2, 10), ink_colour);
    EXPECT_EQ(at(3, 23), ink_colour);
    EXPECT_EQ(at(4, 10), page_colour);
    EXPECT_EQ(at(11, 23), ink_colour);  // the foot's last pixel
    EXPECT_EQ(at(12, 23), page_colour);
    EXPECT_EQ(at(2, 24), page_colour);
    EXPECT_EQ(at(15, 25), label_colour);  // cut at the band's edges
}

}  // namespace
}  // namespace mivo
