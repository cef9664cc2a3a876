// The small bitmap face of a sheet's labels, built in so that labels never
// depend on the font being shown. Printable ASCII; other bytes show '?'.
#pragma once

#include <cstdint>
#include <string_view>

#include "sheet/band.h"

namespace mivo {

// Draws `text` with its top-left corner at (x, y), each face pixel a
// `scale` x `scale` square.
void draw_label(band& b, int x, int y, std::string_view text, int scale, std::uint8_t colour);

// True when the face has a glyph for `c` of its own.
bool label_face_has(char c);

}  // namespace mivo
