#include "sheet/sheet_geometry.h"

#include <algorithm>

namespace mivo {

namespace {

constexpr int glyph_inset = 4;

// Labels grow with the cells, so that they stay readable beside them.
int label_scale_for(int glyph_px) { return std::clamp((glyph_px + 2 * glyph_inset) / 16, 1, 3); }

}  // namespace

int sheet_title_scale(int glyph_px) { return label_scale_for(glyph_px) + 1; }

sheet_geometry sheet_geometry_for(int columns, int lines, int glyph_px, int title_width, int legend_chars) {
    sheet_geometry g;
    g.columns = columns;
    g.lines = lines;
    g.glyph_inset = glyph_inset;
    g.pitch = glyph_px + 2 * g.glyph_inset;
    g.label_scale = label_scale_for(glyph_px);
    g.title_scale = sheet_title_scale(glyph_px);
    g.margin = 4 * g.label_scale;

    const int label_line = label_line_height * g.label_scale;
    g.title_y = 2 * g.margin;
    g.legend_y = g.title_y + label_line_height * g.title_scale + g.margin;
    g.marks_y = g.legend_y + label_line + 2 * g.margin;
    g.origin_y = g.marks_y + label_line + g.margin / 2;
    g.origin_x = 2 * g.margin + label_text_width(row_label_chars, g.label_scale) + g.margin;

    // One pixel more on the right and at the bottom for the closing grid line.
    const int grid_right = g.origin_x + columns * g.pitch + 1;
    const int title_right = 2 * g.margin + title_width;
    const int legend_right = 2 * g.margin + label_text_width(legend_chars, g.label_scale);
    g.width = std::max({grid_right, title_right, legend_right}) + 2 * g.margin;
    g.height = g.origin_y + lines * g.pitch + 1 + 2 * g.margin;
    return g;
}

}  // namespace mivo
