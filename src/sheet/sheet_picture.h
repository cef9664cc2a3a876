// Drawing a whole sheet, band by band, into a PNG stream: title, legend,
// column marks, then one band per line of cells.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sheet/coverage.h"
#include "sheet/glyph_source.h"
#include "sheet/png_stream.h"
#include "sheet/sheet_geometry.h"
#include "sheet/title_line.h"

namespace mivo {

// Palette indices. 0 .. 127 are the glyph ramp, white to black, which
// glyph coverage c takes as c / 2; the page is white.
enum palette_index : std::uint8_t {
    page_colour = 0,
    ink_colour = 127,
    grid_colour = 128,
    major_grid_colour = 129,
    missing_colour = 130,
    not_in_set_colour = 131,
    label_colour = 132,
    // Only in sheets with cells whose Windows form the font has: their
    // ground, then the ramp their Windows form's glyph is drawn in.
    windows_form_colour = 133,
    windows_form_ramp_first = 134,
};
constexpr int windows_form_ramp_levels = 32;

// The palette of a sheet; the Windows form entries only `with_forms`, so
// other sheets keep the palette they always had.
std::span<const rgb> sheet_palette(bool with_forms = false);

struct sheet_content {
    sheet_lines lines;
    const coverage* cells = nullptr;                     // what each cell shows
    const std::vector<std::uint16_t>* glyphs = nullptr;  // block cells
    title_line title;                                    // drawn at the geometry's title scale
    std::string legend[4];  // with a glyph, without, not in the set, Windows forms (none when empty)
};

// The grid of a content: cells, glyph size, texts.
sheet_geometry geometry_of(const sheet_content& content, int glyph_px);

// Draws every row of the picture into `png`; false after a write failure.
bool draw_sheet(glyph_source& font, const sheet_content& content, const sheet_geometry& g, png_stream& png);

}  // namespace mivo
