// Whole fonts and collections for the copy tests: head tables, the
// 32-bit cmap formats, fonts with the tables a copy needs, and 'ttcf'
// collections whose members share tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/sfnt_builder.h"

namespace mivo::test {

// A 54-byte head table with its magic number and the given
// checkSumAdjustment.
byte_vector head_table(std::uint32_t check_sum_adjustment = 0);

// Format 12 (or 13) with the given groups: start, end, start glyph.
struct group_entry {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t glyph = 0;
};
byte_vector cmap_format12(const std::vector<group_entry>& groups, std::uint16_t format = 12);

// Format 14 with one selector (U+FE00) and one default variation range.
byte_vector cmap_format14();

// A format 4 subtable of the BMP groups given, one delta segment each,
// and the closing 0xFFFF segment.
byte_vector cmap_format4_of(const std::vector<group_entry>& groups);

// A font of head, name, cmap and a 'glyf' table of `glyf_size` filler
// bytes, with any `extra` tables, in the order given (not sorted).
byte_vector full_font(const byte_vector& cmap, const std::vector<name_entry>& names,
                      const std::vector<table_entry>& extra = {}, std::size_t glyf_size = 37,
                      std::uint32_t version = 0x00010000);

// The English family name under (3, 1, 0x409) in UTF-16BE.
name_entry windows_family(const std::string& ascii);

// A collection: header (with the version 2 signature fields zero), each
// member's offset table and directory, then every table of `tables`
// once, padded to 4 bytes. Member m lists the indexes of its tables.
struct member_layout {
    std::vector<int> tables;
    std::uint32_t version = 0x00010000;
};
byte_vector collection(const std::vector<table_entry>& tables, const std::vector<member_layout>& members,
                       std::uint16_t major_version = 1);

}  // namespace mivo::test
