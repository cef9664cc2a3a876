// The fonts a file holds: one sfnt at offset 0, or the members of a
// 'ttcf' collection (versions 1 and 2), each with its own offset table
// and directory. Tables of members may be shared; each member's
// directory gives their offsets from the start of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ttf/font_file.h"

namespace mivo {

constexpr std::uint32_t tag_ttcf = 0x74746366;  // 'ttcf'
constexpr std::size_t collection_header_size = 12;  // tag, version, numFonts

enum class font_file_fault {
    none,
    not_a_font,      // neither an sfnt version nor 'ttcf'
    damaged_header,  // a collection header of an unknown version or no fonts
    entry_past_end,  // the collection's offsets pass the end of the file
    unreadable,      // not a regular file, or a read failed
};

struct font_members {
    bool collection = false;
    std::uint16_t collection_version = 0;  // major version of a collection
    std::vector<std::uint32_t> offsets;    // of each member's offset table
    std::uint64_t file_size = 0;
};

// Reads the collection header, if any, and the offsets of the members.
font_file_fault read_font_members(std::FILE* stream, font_members& members);

enum class member_fault {
    none,
    bad_index,       // no such member
    entry_past_end,  // the member's offset table passes the end of the file
    not_a_font,      // the member's sfnt version is not a known one
    damaged_offset_table,  // no tables, or a directory past the end of the file
};

// One font of the file: its offset table and table directory.
struct sfnt_font {
    std::uint64_t at = 0;  // file offset of the offset table
    offset_table header;
    table_image directory;
};

member_fault read_member(std::FILE* stream, const font_members& members, std::size_t index, sfnt_font& font);

// The first entry of the font's directory tagged `tag`; false when none.
bool find_table(const sfnt_font& font, std::uint32_t tag, table_record& found);

}  // namespace mivo
