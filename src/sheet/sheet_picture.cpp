/*
 * Paints a sheet as palette indices in one band that is reused from top to bottom, so only a strip
 * of the picture is held at a time. draw_sheet fills and writes the header strip, then one strip
 * per line of cells, then the closing strip, in the order the PNG takes its rows. The geometry
 * must come from geometry_of for the same content, because draw_header spaces the legend by the
 * same widths. The PNG must have been begun with that geometry's size, and with the larger palette
 * when a cell is of kind windows_form.
 */
#include "sheet/sheet_picture.h"

#include <array>
#include <cstdio>

#include "sheet/band.h"
#include "sheet/label_face.h"

namespace mivo {
namespace {

// The base palette ends just before windows_form_colour, so it has 133 entries; the full one has
// 134 + 32 = 166, within the 256 of an 8-bit index.
constexpr std::size_t base_palette_size = windows_form_colour;
constexpr std::size_t full_palette_size = windows_form_ramp_first + windows_form_ramp_levels;

constexpr rgb windows_form_ground = {0xFB, 0xDB, 0x8A};
constexpr rgb windows_form_ink = {0x7A, 0x4E, 0x0C};

constexpr std::array<rgb, full_palette_size> palette = [] {
    std::array<rgb, full_palette_size> p{};
    for (int i = 0; i <= ink_colour; ++i) {
        // Adding half of ink_colour rounds to the nearest level: 0 gives 255, 64 gives 255 - 16383
        // / 127 = 126, and 127 gives 0.
        const auto level = static_cast<std::uint8_t>(255 - (i * 255 + ink_colour / 2) / ink_colour);
        p[i] = {level, level, level};
    }
    p[grid_colour] = {0xD0, 0xD4, 0xDA};
    p[major_grid_colour] = {0x8C, 0x96, 0xA4};
    p[missing_colour] = {0xF4, 0x9A, 0x8E};
    p[not_in_set_colour] = {0xE4, 0xE4, 0xE4};
    p[label_colour] = {0x44, 0x4C, 0x58};
    p[windows_form_colour] = windows_form_ground;
    // From the ground to the ink: faint coverage vanishes into the ground.
    auto blend = [](std::uint8_t from, std::uint8_t to, int k) {
        // The difference is taken as int, so it may be negative. Level 0 is exactly from and level
        // 31 exactly to; red at level 15 is 251 + (122 - 251) * 15 / 31 = 189.
        return static_cast<std::uint8_t>(from + (to - from) * k / (windows_form_ramp_levels - 1));
    };
    for (int k = 0; k < windows_form_ramp_levels; ++k) {
        p[windows_form_ramp_first + k] = {blend(windows_form_ground.r, windows_form_ink.r, k),
                                          blend(windows_form_ground.g, windows_form_ink.g, k),
                                          blend(windows_form_ground.b, windows_form_ink.b, k)};
    }
    return p;
}();

constexpr const char hex_digits[] = "0123456789ABCDEF";

// Fills the text from its last digit back, so short values get leading zeros and digits that do
// not fit are dropped at the high end.
std::string hex_text(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = hex_digits[value & 0xF];
    return text;
}

// Columns at every 0x?0, where the eye needs a landmark.
bool is_major_column(const sheet_lines& lines, int column) {
    // Column 0 has its frame line already. The first landmark is column 15, code 0x30; the EUC bit
    // 0x80 leaves the low four bits alone.
    return column > 0 && (sheet_code(lines, 0, column) & 0x0F) == 0;
}

void draw_header(band& b, const sheet_content& content, const sheet_geometry& g) {
    place_title_line(b, content.title, 2 * g.margin, g.title_y);

    const int line = label_line_height * g.label_scale;
    const std::uint8_t swatches[4] = {page_colour, missing_colour, not_in_set_colour, windows_form_colour};
    int x = 2 * g.margin;
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && content.legend[i].empty()) continue;
        const int swatch_w = label_text_width(legend_swatch_advances, g.label_scale);
        fill_rect(b, x, g.legend_y, swatch_w, line, major_grid_colour);
        fill_rect(b, x + 1, g.legend_y + 1, swatch_w - 2, line - 2, swatches[i]);
        x += swatch_w + label_advance * g.label_scale;
        draw_label(b, x, g.legend_y + g.label_scale, content.legend[i], g.label_scale, label_colour);
        // The text and a gap of three characters. With the swatch and the advance after it, this
        // is the sum geometry_of makes for each entry; change both together, or the legend may
        // outgrow the picture.
        x += label_text_width(static_cast<int>(content.legend[i].size()) + 3, g.label_scale);
    }

    const int mark_w = label_text_width(2, g.label_scale);
    for (int column = 0; column < g.columns; ++column) {
        // Marks at the first and last columns and every eighth code.
        const bool marked =
            column == 0 || column == g.columns - 1 || (sheet_code(content.lines, 0, column) & 0x07) == 0;
        // In a line of 94 cells this marks 21 at column 0, 28 at column 7, 30 at column 15, and so
        // on to 7E at column 93.
        if (!marked) continue;
        const int cell_x = g.origin_x + column * g.pitch;
        draw_label(b, cell_x + (g.pitch - mark_w) / 2 + 1, g.marks_y,
                   hex_text(sheet_code(content.lines, 0, column) & 0xFF, 2), g.label_scale, label_colour);
    }
}

std::uint32_t windows_form_glyph(const coverage& c, std::size_t cell) {
    for (const form_cell& f : c.windows_forms) {
        if (f.cell == cell) return f.form.glyph;
    }
    return 0;
}

void draw_line(glyph_source& font, band& b, const sheet_content& content, const sheet_geometry& g, int line) {
    const int top = b.y0;
    const std::string label = hex_text(sheet_code(content.lines, line, 0), row_label_chars);
    draw_label(b, g.origin_x - g.margin - label_text_width(row_label_chars, g.label_scale),
               top + (g.pitch - 7 * g.label_scale) / 2, label, g.label_scale, label_colour);

    // Kinds and glyphs are both indexed in block order, line after line, so each must hold at
    // least lines x columns entries.
    const std::size_t first = static_cast<std::size_t>(line) * static_cast<std::size_t>(g.columns);
    for (int column = 0; column < g.columns; ++column) {
        const int x = g.origin_x + column * g.pitch;
        const cell_kind kind = content.cells->kinds[first + column];
        const std::uint8_t fill = kind == cell_kind::with_glyph      ? page_colour
                                  : kind == cell_kind::without_glyph ? missing_colour
                                  : kind == cell_kind::windows_form  ? windows_form_colour
                                                                     : not_in_set_colour;
        // The whole cell takes the grid colour first; the fill then leaves only its top row and
        // left column showing as grid lines.
        fill_rect(b, x, top, g.pitch, g.pitch, grid_colour);
        fill_rect(b, x + 1, top + 1, g.pitch - 1, g.pitch - 1, fill);
        // The frame and the 0x?0 columns in the darker grid colour.
        if (column == 0 || is_major_column(content.lines, column)) fill_rect(b, x, top, 1, g.pitch, major_grid_colour);
        const cell_box inside{x + 1, top + 1, g.pitch - 1, g.pitch - 1};
        if (kind == cell_kind::with_glyph) {
            draw_glyph(font, (*content.glyphs)[first + column], b, x + g.glyph_inset, top + g.glyph_inset, inside);
        } else if (kind == cell_kind::windows_form) {
            // What the Windows form would give, drawn in the cell's own ink.
            draw_glyph(font, windows_form_glyph(*content.cells, first + column), b, x + g.glyph_inset,
                       top + g.glyph_inset, inside, {windows_form_ramp_first, windows_form_ramp_levels});
        }
    }
    // The closing line lies in the extra pixel to the right of the last cell. The top frame must
    // follow the cells, since they paint their own top pixels in the lighter grid colour.
    fill_rect(b, g.origin_x + g.columns * g.pitch, top, 1, g.pitch, major_grid_colour);
    if (line == 0) fill_rect(b, g.origin_x, top, g.columns * g.pitch, 1, major_grid_colour);
}

}  // namespace

std::span<const rgb> sheet_palette(bool with_forms) {
    return std::span<const rgb>(palette).first(with_forms ? full_palette_size : base_palette_size);
}

// Needs the title already drawn and the legend texts set, since both can widen the picture.
sheet_geometry geometry_of(const sheet_content& content, int glyph_px) {
    int legend_chars = 0;
    for (int i = 0; i < 4; ++i) {
        // The Windows forms entry only when there are some.
        if (i == 3 && content.legend[i].empty()) continue;
        legend_chars += legend_swatch_advances + 1 + static_cast<int>(content.legend[i].size()) + 3;
    }
    return sheet_geometry_for(content.lines.cells_per_line, content.lines.lines, glyph_px,
                              content.title.pixels.width, legend_chars);
}

// The strips add up to g.height: origin_y, then lines x pitch, then the rest below the grid. The
// caller begins and ends the PNG.
bool draw_sheet(glyph_source& font, const sheet_content& content, const sheet_geometry& g, png_stream& png) {
    band b;
    reset_band(b, g.width, 0, g.origin_y, page_colour);
    draw_header(b, content, g);
    if (!write_png_rows(png, b.pixels.data(), b.height)) return false;

    for (int line = 0; line < g.lines; ++line) {
        reset_band(b, g.width, g.origin_y + line * g.pitch, g.pitch, page_colour);
        draw_line(font, b, content, g, line);
        if (!write_png_rows(png, b.pixels.data(), b.height)) return false;
    }
    const int bottom = g.origin_y + g.lines * g.pitch;
    reset_band(b, g.width, bottom, g.height - bottom, page_colour);
    // One pixel wider than the cells, to meet the closing line at the right in the corner.
    fill_rect(b, g.origin_x, bottom, g.columns * g.pitch + 1, 1, major_grid_colour);
    return write_png_rows(png, b.pixels.data(), b.height);
}

}  // namespace mivo
