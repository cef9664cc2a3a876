// The sfnt offset table, its table directory and whole-table loading.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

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
constexpr std::uint32_t tag_head = 0x68656164;  // 'head'
constexpr std::uint32_t tag_dsig = 0x44534947;  // 'DSIG'

// sfnt versions of a single font: TrueType outlines, the same under
// Apple's tag, and CFF outlines.
constexpr std::uint32_t sfnt_version_truetype = 0x00010000;
constexpr std::uint32_t sfnt_version_true = 0x74727565;  // 'true'
constexpr std::uint32_t sfnt_version_cff = 0x4F54544F;   // 'OTTO'

inline std::uint32_t sfnt_version(const offset_table& t) { return get_be32(t.bytes, 0); }
constexpr bool is_sfnt_version(std::uint32_t v) {
    return v == sfnt_version_truetype || v == sfnt_version_true || v == sfnt_version_cff;
}

constexpr std::size_t offset_table_size = 12;
constexpr std::size_t directory_entry_size = 16;

// One table directory entry, decoded.
struct table_record {
    std::uint32_t tag = 0;
    std::uint32_t checksum = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// Entries among the first `num_entries` that lie wholly inside `directory`.
inline std::size_t table_record_count(bytes directory, std::uint16_t num_entries) {
    return records_that_fit(directory, 0, directory_entry_size, num_entries);
}

// Entry `index` (below table_record_count).
inline table_record table_record_at(bytes directory, std::size_t index) {
    const std::size_t at = index * directory_entry_size;
    return {get_be32(directory, at), get_be32(directory, at + 4), get_be32(directory, at + 8),
            get_be32(directory, at + 12)};
}

// The first entry tagged `tag` among the first `num_entries` that lie in
// `directory`; false when there is none.
bool find_table_record(bytes directory, std::uint16_t num_entries, std::uint32_t tag, table_record& found);

// True when the table lies wholly inside a file of `file_size` bytes.
constexpr bool table_in_file(const table_record& t, std::uint64_t file_size) {
    return std::uint64_t{t.offset} + t.length <= file_size;
}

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

// Size of the open file, or -1 when it cannot be told (a pipe, a folder).
long long file_size(std::FILE* stream);

// Reads exactly `into.size()` bytes at file offset `offset`, without
// moving the stream; false on a short read.
bool read_file_at(std::FILE* stream, std::uint64_t offset, std::span<std::uint8_t> into);

// Reads the offset table at file offset `at` (0 for a single font, a
// member's offset for a collection) and returns its directory; empty as
// read_table_directory, or when the directory passes `end_of_file`.
table_image read_directory_at(std::FILE* stream, std::uint64_t at, std::uint64_t end_of_file,
                              offset_table& header);

// Loads a whole table of a file of `end_of_file` bytes; empty when its
// length is 0 or it passes the end of the file.
table_image load_table_record(std::FILE* stream, const table_record& table, std::uint64_t end_of_file);

}  // namespace mivo
