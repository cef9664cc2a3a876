// The encoding records of a cmap table as the copy sees them: each
// record's subtable with its format and extent, whatever the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "prep/format4_builder.h"
#include "ttf/bytes.h"

namespace mivo {

struct cmap_entry {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint32_t offset = 0;  // of the subtable, in the table
    std::uint16_t format = 0;
    bool header_fits = false;  // the format word lies in the table
    std::uint32_t length = 0;  // the bytes copied: as the header tells, or
                               // for format 4 all the bytes mivo reads
    bool fits = false;         // the whole subtable lies in the table
};

// Every record that lies in the table, in record order.
std::vector<cmap_entry> read_cmap_entries(bytes cmap);

// "(3,1) format 4"
std::string describe(const cmap_entry& e);

constexpr bool is_unicode_bmp_format4(const cmap_entry& e) {
    return e.format == 4 && (e.platform == 0 || (e.platform == 3 && e.encoding == 1));
}

// The BMP part of a format 12 or 13 subtable that fits: format 12 maps
// each group to consecutive glyphs, format 13 every code of a group to
// one glyph; codes no group covers stay unmapped. Where groups overlap,
// the first wins. Glyphs above 0xFFFF cannot be told by format 4 and are
// left out.
bmp_mapping bmp_mapping_of(bytes cmap, const cmap_entry& e);

// The BMP mapping of a format 4 subtable that fits, as mivo reads it:
// each code a segment reaches is mapped, glyph 0 included, and where
// segments overlap, the last one reaching a code gives its glyph.
bmp_mapping format4_mapping_of(bytes cmap, const cmap_entry& e);

}  // namespace mivo
