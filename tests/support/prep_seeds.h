// The seed fonts of mivo-prep's fuzz target: every cmap layout a copy
// meets, collections of both versions with shared tables, CFF and DSIG,
// names to add or sort, and the refusals. Written to fuzz/prep/corpus by
// tools/make_prep_corpus; the suite checks the committed files against
// them and replays them.
#pragma once

#include <string>
#include <vector>

#include "support/font_builder.h"
#include "support/sfnt_builder.h"

namespace mivo::test {

struct named_font {
    std::string name;
    byte_vector font;
};

std::vector<named_font> prep_seeds();

// A Unicode mapping with glyph 0 mapped on purpose (U+3042 by a delta,
// U+4E0A by a zero array word), the kanji U+4E08 left unmapped between
// mapped ones in shuffled glyph order, and the wave dash only under its
// Windows form U+FF5E (glyph 50): as a format 4 subtable, and as the
// groups of the same mapping.
byte_vector glyph_zero_and_gaps_format4();
std::vector<group_entry> glyph_zero_and_gaps_groups();

}  // namespace mivo::test
