// Where everything of a sheet lies, in pixels: a pure function of the grid
// size, the glyph size and the title's width.
//
//   title                                       (title_scale)
//   legend: three swatches with their counts    (label_scale)
//         21  30  40 ...                        column marks
//   3021 [cell][cell] ...                       one line per row
//
// The cell pitch leaves a 4-pixel margin around the glyph size; each
// cell draws its grid line on its own top and left pixels.
#pragma once

namespace mivo {

// The built-in label face: glyphs of 5 x 9 pixels (7 above the baseline)
// on an advance of 6, scaled by whole pixels.
constexpr int label_glyph_width = 5;
constexpr int label_glyph_height = 9;
constexpr int label_advance = 6;
constexpr int label_line_height = 10;
constexpr int row_label_chars = 4;  // "3021", "B0A1"

struct sheet_geometry {
    int columns = 0;
    int lines = 0;
    int pitch = 0;     // cell size in pixels
    int origin_x = 0;  // top-left corner of the first cell
    int origin_y = 0;
    int width = 0;
    int height = 0;
    int margin = 0;
    int label_scale = 1;
    int title_scale = 2;
    int title_y = 0;
    int legend_y = 0;
    int marks_y = 0;
    int glyph_inset = 0;  // from a cell's corner to its glyph's em box
};

constexpr int min_glyph_px = 8;
constexpr int max_glyph_px = 128;
constexpr int default_glyph_px = 24;

// `title_width` is the title's width in pixels, `legend_chars` the length
// of the legend's texts; the picture is widened to hold them.
sheet_geometry sheet_geometry_for(int columns, int lines, int glyph_px, int title_width, int legend_chars);

// The scale the title is drawn at, for a glyph size.
int sheet_title_scale(int glyph_px);

// Pixel width of a text of `chars` characters at `scale`.
constexpr int label_text_width(int chars, int scale) { return chars * label_advance * scale; }

// Legend swatches are a text line high and this many advances wide.
constexpr int legend_swatch_advances = 3;

}  // namespace mivo
