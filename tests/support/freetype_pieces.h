// A glyph's outline as FreeType loads it in font units, unhinted, as the
// pieces that outline_distance measures.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "support/outline_distance.h"

namespace mivo::test {

// False when FreeType cannot load the glyph.
bool glyph_pieces(FT_Face face, std::uint32_t glyph, piece_list& pieces);

}  // namespace mivo::test
