// A sheet's title, one line: the label face, and each character it lacks
// drawn from the font being shown at the title's size, or as a box when
// the font lacks it too. Never a '?' for a character of a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/band.h"
#include "sheet/glyph_source.h"

namespace mivo {

struct title_line {
    band pixels;    // the whole line, from x = 0, in ink on the page colour
    int above = 0;  // rows above the label face's top, for the font's taller glyphs
};

// `text` is UTF-8; a byte that starts no character is one of its own. The
// font is drawn at a size of its own and left at the size it had.
title_line draw_title_line(glyph_source& font, std::string_view text, int scale);

// Copies the title's inked pixels into `b`, the label face's top-left
// corner at (x, y).
void place_title_line(band& b, const title_line& title, int x, int y);

// `text` cut to at most `max_chars` characters, the last three "...",
// never inside a UTF-8 sequence.
std::string cut_title(std::string_view text, std::size_t max_chars);

}  // namespace mivo
