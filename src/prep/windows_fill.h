// Filling the characters a font maps only under their Windows form: the
// standard form gets the Windows form's glyph, in the copy's format 4
// mapping and, with the same additions, in a format 12 subtable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prep/format4_builder.h"
#include "ttf/bytes.h"

namespace mivo {

struct form_fill {
    char32_t standard;
    char32_t windows;
    std::uint16_t glyph;
};

// Maps each standard form that `glyph_of` leaves without a glyph
// (unmapped, or mapped to the missing glyph 0) to its Windows form's
// glyph, when it has one, and returns the fills in table order. A
// standard form with a glyph of its own keeps it.
std::vector<form_fill> fill_windows_forms(bmp_mapping& glyph_of);

// A copy of format 12 subtable `sub` with a one-code group for each fill
// whose code no group covers, placed before the first group that starts
// above it; the other groups as they stand.
byte_buffer format12_with_fills(bytes sub, const std::vector<form_fill>& fills);

// "mapped U+301C to the glyph of U+FF5E (its Windows form)"
std::string describe(const form_fill& fill);

}  // namespace mivo
