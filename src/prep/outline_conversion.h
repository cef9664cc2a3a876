// A planned copy of a CFF font given TrueType outlines: the glyphs read
// through FreeType and rebuilt as glyf and loca, the tables that follow
// from them rewritten, the CFF tables dropped. Glyph indices stay, so the
// cmap, the layout tables and mivo's maps stay valid.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "prep/font_plan.h"

namespace mivo {

enum class outline_fault {
    none,
    unreadable_font,  // FreeType does not open the font
    out_of_range,     // glyph `glyph` leaves 16-bit coordinates
    too_many_points,  // glyph `glyph` has more points than TrueType counts
    glyf_too_big,
    read_failed,      // a table could not be read from the file
};

struct outline_report {
    std::uint32_t glyphs = 0;
    std::uint64_t points = 0;                // stored in the copy's glyf
    std::uint32_t unreadable = 0;            // glyphs FreeType could not load, left empty
    std::vector<std::uint32_t> first_unreadable;  // the first few of them
    std::uint32_t glyph = 0;                 // the glyph a fault names
};

// How far, in font units, a quadratic outline may stray from the cubic
// one it stands for, unless the user says otherwise.
constexpr double default_tolerance = 1.0;

// The number of unreadable glyphs named.
constexpr std::size_t unreadable_named = 5;

// Rewrites `plan`, the copy of font `member` of the open file `font`, with
// TrueType outlines within `tolerance` font units of the CFF curves.
outline_fault convert_outlines(std::FILE* font, std::uint64_t file_size, std::size_t member, double tolerance,
                               font_plan& plan, outline_report& report);

}  // namespace mivo
