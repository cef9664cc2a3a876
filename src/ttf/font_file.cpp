/*
 * Reads the offset table, the directory and whole tables of an sfnt into buffers that the returned
 * table_image owns. read_table_directory works from the stream's current position, while
 * read_directory_at and load_table_record take file offsets and check them against the file's end
 * before allocating. A table is reached by finding its record in a directory and then loading that
 * record. Failures come back as an empty image, with no reason given.
 */
#include "ttf/font_file.h"

#include <algorithm>

#include "io/input_file.h"

namespace mivo {
namespace {

// Subtracts rather than adds, so that a huge offset plus size cannot wrap round and pass. For
// offset 100, size 50 and a file of 120 bytes, 50 > 20 refuses it.
bool fits_in_file(std::uint64_t offset, std::uint64_t size, std::uint64_t end_of_file) {
    return offset <= end_of_file && size <= end_of_file - offset;
}

bool read_exactly(std::FILE* stream, std::uint8_t* into, std::size_t size) {
    return read_stream(stream, {into, size});
}

// Reads `size` bytes at the stream's position; empty on a short read.
table_image read_image(std::FILE* stream, std::size_t size) {
    // new[] leaves these bytes uninitialised, so the image may be returned only once the read has
    // filled all of it.
    table_image image{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
    if (!read_exactly(stream, image.data.get(), size)) return {};
    return image;
}

}  // namespace

long long file_size(std::FILE* stream) { return regular_file_size(stream); }

bool read_file_at(std::FILE* stream, std::uint64_t offset, std::span<std::uint8_t> into) {
    return read_stream_at(stream, offset, into);
}

table_image read_directory_at(std::FILE* stream, std::uint64_t at, std::uint64_t end_of_file,
                              offset_table& header) {
    if (!fits_in_file(at, offset_table_size, end_of_file) || !read_file_at(stream, at, header.bytes)) return {};
    // With a 16-bit table count the directory is at most 65,535 * 16 = 1,048,560 bytes.
    const std::size_t size = num_tables(header) * directory_entry_size;
    // Refuse a directory beyond the end of the file before allocating for it.
    if (size == 0 || !fits_in_file(at + offset_table_size, size, end_of_file)) return {};
    table_image directory{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]), size};
    if (!read_file_at(stream, at + offset_table_size, {directory.data.get(), size})) return {};
    return directory;
}

table_image load_table_record(std::FILE* stream, const table_record& table, std::uint64_t end_of_file) {
    if (table.length == 0 || !table_in_file(table, end_of_file)) return {};
    table_image image{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[table.length]), table.length};
    if (!read_file_at(stream, table.offset, {image.data.get(), image.size})) return {};
    return image;
}

table_image read_table_directory(std::FILE* stream, offset_table& header) {
    if (!read_exactly(stream, header.bytes.data(), header.bytes.size())) return {};
    const std::size_t n = num_tables(header);
    if (n == 0) return {};
    return read_image(stream, n * directory_entry_size);
}

// Scans in stored order and does not rely on the entries being sorted by tag. `found` is left
// untouched when nothing matches.
bool find_table_record(bytes directory, std::uint16_t num_entries, std::uint32_t tag, table_record& found) {
    const std::size_t entries = table_record_count(directory, num_entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const table_record entry = table_record_at(directory, i);
        if (entry.tag != tag) continue;
        found = entry;
        return true;
    }
    return false;
}

table_image load_table(std::FILE* stream, bytes directory, std::uint16_t num_entries,
                       std::uint32_t tag, std::uint32_t* length) {
    table_record entry;
    if (!find_table_record(directory, num_entries, tag, entry)) return {};
    // A stream whose size cannot be told is read as far as it goes.
    const long long end_of_file = file_size(stream);
    // With UINT64_MAX as the end each record passes table_in_file, as two 32-bit values cannot add
    // up to more, so the read alone decides.
    table_image image = load_table_record(stream, entry, end_of_file >= 0 ? static_cast<std::uint64_t>(end_of_file)
                                                                          : UINT64_MAX);
    // On failure `*length` keeps the caller's value.
    if (!image.empty() && length) *length = entry.length;
    return image;
}

}  // namespace mivo
