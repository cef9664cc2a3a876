// What a copy changes in its font, one record per change, in the order
// made. The planner returns them; the program prints them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ttf/sfnt_layout.h"  // the big-endian appenders of a byte_buffer

namespace mivo {

enum class change_kind {
    member_taken,     // a font of a collection
    already_converts, // mivo converts the font as it stands
    record_dropped,
    record_refiled,
    subtable_built,
    form_filled,      // a character mapped to its Windows form's glyph
    nothing_filled,   // Windows forms asked for, none filled
    cmap_kept,        // no Unicode mapping, but mivo converts the font
    name_added,
    name_missing,     // no family name for the BTRON header
    names_sorted,
    table_dropped,
};

struct change {
    change_kind kind;
    std::string text;  // one line, without the leading "* "
    char32_t character = 0;  // form_filled: the standard form that got a glyph
};

using change_list = std::vector<change>;

// The bytes a copy writes in place of an original table.
using byte_buffer = std::vector<std::uint8_t>;

}  // namespace mivo
