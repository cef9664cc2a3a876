/*
 * Sizes the picture of a laid-out text and draws it line by line, needing one band of pixels at a
 * time. draw_text takes the geometry that text_geometry_for made for the same layout, since its
 * bands must add up to g.height rows. One pass over the characters serves the whole picture,
 * because the layout stores them in line order.
 */
#include "sheet/text_picture.h"

#include <algorithm>

#include "sheet/band.h"
#include "sheet/sheet_picture.h"

namespace mivo {

text_geometry text_geometry_for(const text_layout& layout, int glyph_px) {
    text_geometry g;
    g.glyph_px = glyph_px;
    g.margin = std::max(4, glyph_px / 2);
    g.line_pitch = glyph_px + std::max(2, glyph_px / 4);
    g.width = 2 * g.margin + std::max(half_em_x(layout.widest, glyph_px), glyph_px);
    g.height = 2 * g.margin + (layout.lines - 1) * g.line_pitch + glyph_px;
    return g;
}

bool draw_text(glyph_source& font, const text_layout& layout, const text_geometry& g, png_stream& png) {
    // Line l's band starts halfway through the leading above it; the first
    // holds the top margin, the last the bottom one.
    const int leading = g.line_pitch - g.glyph_px;
    auto band_top = [&](int line) { return line == 0 ? 0 : g.margin + line * g.line_pitch - leading / 2; };
    band b;
    std::size_t next = 0;
    for (int line = 0; line < layout.lines; ++line) {
        const int top = band_top(line);
        const int bottom = line + 1 == layout.lines ? g.height : band_top(line + 1);
        reset_band(b, g.width, top, bottom - top, page_colour);
        const int em_y = g.margin + line * g.line_pitch;
        // A line without characters matches nothing here and is still written, as a blank band.
        for (; next < layout.characters.size() && layout.characters[next].line == line; ++next) {
            const text_character& t = layout.characters[next];
            const int x = g.margin + half_em_x(t.x, g.glyph_px);
            // The difference of two rounded edges, so that neighbours meet exactly: at glyph_px 15
            // the half ems start at 0, 7 and 15, giving widths 7 and 8.
            const int w = half_em_x(t.x + (t.half ? 1 : 2), g.glyph_px) - half_em_x(t.x, g.glyph_px);
            if (t.fault != text_fault::none) {
                // One pixel of page between neighbouring boxes.
                fill_rect(b, x + 1, em_y + 1, w - 2, g.glyph_px - 2, missing_colour);
                continue;
            }
            draw_glyph_in(font, t.glyph, b, x, w, em_y, {x, b.y0, w, b.height});
        }
        if (!write_png_rows(png, b.pixels.data(), b.height)) return false;
    }
    return true;
}

}  // namespace mivo
