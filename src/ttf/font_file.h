// The sfnt offset table, its table directory and whole-table loading.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "ttf/bytes.h"

namespace mivo {

// The first 12 bytes of the font file, as stored (big-endian):
// sfntVersion (0), numTables (4), searchRange (6), entrySelector (8),
// rangeShift (10).
struct offset_table {
    std::array<std::uint8_t, 12> bytes{};
};

inline std::uint16_t num_tables(const offset_table& t) { return get_be16(t.bytes, 4); }

constexpr std::uint32_t tag_name = 0x6E616D65;  // 'name'
constexpr std::uint32_t tag_cmap = 0x636D6170;  // 'cmap'

// A loaded table image or directory, in file byte order. Empty means none.
struct table_image {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;

    bool empty() const { return size == 0; }
    operator bytes() const { return {data.get(), size}; }
};

// Reads the offset table into `header` and returns the directory
// (numTables entries of 16 bytes). Empty when the file is shorter than
// 12 bytes, numTables is 0 or the directory is not wholly readable.
// The stream must be at the start of the file.
table_image read_table_directory(std::FILE* stream, offset_table& header);

// Loads the first table tagged `tag` among the first `num_entries`
// directory entries. Empty when no entry has the tag, its length is 0,
// or the table does not lie wholly inside the file. `length` (optional)
// receives the table length on success.
table_image load_table(std::FILE* stream, bytes directory, std::uint16_t num_entries,
                       std::uint32_t tag, std::uint32_t* length);

}  // namespace mivo
