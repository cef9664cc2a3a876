// Reading and checking the copies mivo-prep writes: the directory, the
// layout and checksums every valid sfnt keeps to, the cmap records and
// the Unicode mapping of a format 4 subtable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/btron_cells.h"
#include "support/run_mivo.h"
#include "support/sfnt_builder.h"

namespace mivo::test {

struct sfnt_table {
    std::string tag;
    std::uint32_t checksum = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct sfnt_directory {
    std::uint32_t version = 0;
    std::vector<sfnt_table> tables;
};

// The directory of the font whose offset table is at `at`.
sfnt_directory read_directory(const byte_vector& file, std::size_t at = 0);
// The offset of member `index` of a collection (0 for a single font).
std::size_t member_offset(const byte_vector& file, std::size_t index);

// The bytes of `tag` in the directory; empty when it has none.
byte_vector table_of(const byte_vector& file, const sfnt_directory& dir, const std::string& tag);

// Checks, with gtest expectations, what every copy keeps to: tags sorted
// and unique, binary search fields, tables on 4-byte boundaries padded
// with zeros up to the next table and the end of the file, every table
// checksum, and the whole file summing to 0xB1B0AFBA.
sfnt_directory expect_valid_copy(const byte_vector& copy);

// Checks that every table of the member at `member_at` but cmap, name,
// head and DSIG is in the copy byte for byte, head differing only in
// checkSumAdjustment, and DSIG gone. Returns the number of tables compared.
std::size_t expect_tables_kept(const byte_vector& original, std::size_t member_at, const byte_vector& copy);

struct record_info {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint16_t format = 0;
    bool operator==(const record_info&) const = default;
};
std::vector<record_info> cmap_records(const byte_vector& cmap);
std::string to_string(const std::vector<record_info>& records);

// The glyph of every BMP code through the first format 4 subtable.
std::vector<std::uint16_t> format4_glyphs(const byte_vector& cmap);

// The same as a plain walk in table order reads it, a later segment
// replacing an earlier one: every code a segment reaches is mapped, glyph
// 0 included; `unmapped` for the others.
std::vector<std::uint32_t> format4_mapping(const byte_vector& cmap);

// mivo's cells for font `file` in folder `dir`, converted in the mode of
// `target`: the .zen file's cells, then the .han file's when the mode
// writes one. Empty when mivo refuses the font.
std::vector<std::uint16_t> mivo_cells(const std::string& dir, const std::string& file, const target_set& target);

// Runs the built mivo-prep with `args` in `cwd`.
run_result run_prep(const std::vector<std::string>& args, const std::string& cwd,
                    std::uint64_t file_size_limit = 0);

}  // namespace mivo::test
