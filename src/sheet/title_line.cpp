/*
 * Renders a title into a band of its own, in two passes. The first sorts the characters into
 * pieces and adds up their advances, because the band's width must be known before it can be set
 * up; the second paints the pieces. Both passes need the font at the title's size, which is put
 * back only after the last glyph is drawn. The finished line can then be copied into several
 * picture bands, each taking just the rows it covers.
 */
#include "sheet/title_line.h"

#include <algorithm>
#include <vector>

#include "io/utf16_text.h"
#include "sheet/label_face.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_picture.h"

namespace mivo {
namespace {

enum class piece_kind { label, glyph, box };

struct piece {
    piece_kind kind;
    char32_t character;
    std::uint32_t glyph;
    int x;
    int advance;
};

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// A character neither face has: an empty frame as wide and as tall as a
// capital of the label face.
void draw_box(band& b, int x, int top, int scale) {
    // Seven units high, like label_baseline, so the frame stands on the baseline. The stroke stays
    // one pixel wide at scale 1, where scale / 2 would be 0.
    const int w = label_glyph_width * scale, h = 7 * scale, t = std::max(1, scale / 2);
    fill_rect(b, x, top, w, t, ink_colour);
    fill_rect(b, x, top + h - t, w, t, ink_colour);
    fill_rect(b, x, top, t, h, ink_colour);
    fill_rect(b, x + w - t, top, t, h, ink_colour);
}

}  // namespace

title_line draw_title_line(glyph_source& font, std::string_view text, int scale) {
    const int old_px = font.glyph_px;
    // The font's em as tall as the label face's glyphs, its baseline on theirs.
    const int em = label_glyph_height * scale;
    const bool sized = font.face != nullptr && set_glyph_px(font, em);
    const int label_baseline = 7 * scale;

    std::vector<piece> pieces;
    int x = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        const char32_t c = decode_utf8(text, at, length);
        // A piece starts as a box and stays one unless a face below takes it; without a sized
        // font, that is each character the label face lacks.
        piece p{piece_kind::box, c, 0, x, label_advance * scale};
        // The range test comes first because the cast keeps only the low byte: U+0141 would
        // otherwise pass for 'A' (0x41).
        if (c < 0x80 && label_face_has(static_cast<char>(c))) {
            p.kind = piece_kind::label;
        } else if (sized && !is_control(c)) {
            const std::uint32_t glyph = glyph_of_character(font, c);
            // Glyph 0 counts as missing, and -1 leaves the box in place. An advance of 0 is
            // accepted, and one above four ems is capped, which bounds the band's width.
            const int advance = glyph != 0 ? glyph_advance(font, glyph) : -1;
            if (advance >= 0) p = {piece_kind::glyph, c, glyph, x, std::min(advance, 4 * em)};
        }
        pieces.push_back(p);
        x += p.advance;
    }

    title_line title;
    title.above = 2 * scale;
    reset_band(title.pixels, x, 0, title.above + label_line_height * scale, page_colour);
    const int top = title.above;
    const cell_box whole{0, 0, title.pixels.width, title.pixels.height};
    for (const piece& p : pieces) {
        switch (p.kind) {
        case piece_kind::label:
            draw_label(title.pixels, p.x, top, std::string(1, static_cast<char>(p.character)), scale, ink_colour);
            break;
        case piece_kind::glyph:
            draw_glyph_in(font, p.glyph, title.pixels, p.x, p.advance, top + label_baseline - font.baseline, whole);
            break;
        case piece_kind::box:
            draw_box(title.pixels, p.x, top, scale);
            break;
        }
    }
    if (font.face != nullptr && font.glyph_px != old_px) set_glyph_px(font, old_px);
    return title;
}

void place_title_line(band& b, const title_line& title, int x, int y) {
    const band& from = title.pixels;
    for (int row = 0; row < from.height; ++row) {
        // Row 0 of the title lies title.above rows over y: with above 4 and y 10 it lands on row
        // 6. Rows outside this band are skipped, so a title crossing a band edge is completed by
        // calls with the same x and y.
        const int target_y = y - title.above + row;
        if (target_y < b.y0 || target_y >= b.y0 + b.height) continue;
        const std::uint8_t* source = from.pixels.data() + static_cast<std::size_t>(row) * from.width;
        std::uint8_t* target = band_row(b, target_y);
        for (int column = 0; column < from.width; ++column) {
            const int target_x = x + column;
            // Page-coloured pixels are not copied, so what the band already holds shows through.
            if (source[column] != page_colour && target_x >= 0 && target_x < b.width) target[target_x] = source[column];
        }
    }
}

std::string cut_title(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0, length = 0, cut_at = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        decode_utf8(text, at, length);
        // Notes where character max_chars - 2 starts, leaving max_chars - 3 before it. With
        // max_chars 10 that is the eighth: seven are kept and the dots make ten. The count holds
        // for max_chars of 3 or more.
        if (++chars == max_chars - 2) cut_at = at;
        if (chars > max_chars) return std::string(text.substr(0, cut_at)) + "...";
    }
    return std::string(text);
}

}  // namespace mivo
