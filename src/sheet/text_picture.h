// Drawing a laid-out text into a PNG stream, one band per line: each
// glyph rendered as the sheets render it, centred on its em or half em,
// each character the files cannot draw a box in the sheets' missing colour.
#pragma once

#include "sheet/glyph_source.h"
#include "sheet/png_stream.h"
#include "sheet/text_line.h"

namespace mivo {

struct text_geometry {
    int glyph_px = 0;
    int margin = 0;      // around the text
    int line_pitch = 0;  // from one line's top to the next's
    int width = 0;
    int height = 0;
};

// The picture is at least an em wide and a line high, for an empty text.
text_geometry text_geometry_for(const text_layout& layout, int glyph_px);

// The left edge of half em `x` of a line, from the margin.
constexpr int half_em_x(int x, int glyph_px) { return x * glyph_px / 2; }

// Draws every row of the picture, in the sheets' palette, into `png`;
// false after a write failure.
bool draw_text(glyph_source& font, const text_layout& layout, const text_geometry& g, png_stream& png);

}  // namespace mivo
