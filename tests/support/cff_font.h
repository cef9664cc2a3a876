// Small OpenType fonts with CFF outlines, for the tests that give copies
// TrueType outlines: each glyph a Type 2 charstring written from moves,
// lines and curves (relative, as charstrings hold them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/font_builder.h"

namespace mivo::test {

// A charstring being written: each call appends its numbers and operator.
struct charstring {
    byte_vector bytes;
    charstring& move(int dx, int dy);
    charstring& line(int dx, int dy);
    charstring& curve(int dx1, int dy1, int dx2, int dy2, int dx3, int dy3);
    charstring& raw(const byte_vector& b);  // bytes as they are, for broken glyphs
    byte_vector end() const;                // with endchar
};

// The CFF table of the glyphs' charstrings (glyph 0 first; under 229 glyphs).
byte_vector cff_table(const std::vector<byte_vector>& glyphs);

// An 'OTTO' font of the glyphs, with head (1000 units per em), hhea and
// hmtx (each advance 1000, each bearing 0), maxp 0.5, post 3, name,
// a cmap mapping 'A' onwards to glyphs 1 onwards, and `extra` tables.
byte_vector cff_font(const std::vector<byte_vector>& glyphs, const std::vector<table_entry>& extra = {});

}  // namespace mivo::test
