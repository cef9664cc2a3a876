#include "ttf/font_file.h"

#include <sys/stat.h>

#include <algorithm>

namespace mivo {
namespace {

constexpr std::size_t directory_entry_size = 16;

// Size of the open file, or -1 when it cannot be told (a pipe, a folder).
long long file_size(std::FILE* stream) {
    struct stat st {};
    if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool read_exactly(std::FILE* stream, std::uint8_t* into, std::size_t size) {
    return std::fread(into, 1, size, stream) == size;
}

// Reads `size` bytes at the stream's position; empty on a short read.
table_image read_image(std::FILE* stream, std::size_t size) {
    table_image image{std::make_unique_for_overwrite<std::uint8_t[]>(size), size};
    if (!read_exactly(stream, image.data.get(), size)) return {};
    return image;
}

}  // namespace

table_image read_table_directory(std::FILE* stream, offset_table& header) {
    if (!read_exactly(stream, header.bytes.data(), header.bytes.size())) return {};
    const std::size_t n = num_tables(header);
    if (n == 0) return {};
    return read_image(stream, n * directory_entry_size);
}

table_image load_table(std::FILE* stream, bytes directory, std::uint16_t num_entries,
                       std::uint32_t tag, std::uint32_t* length) {
    const std::size_t entries = records_that_fit(directory, 0, directory_entry_size, num_entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = i * directory_entry_size;
        if (get_be32(directory, entry) != tag) continue;
        const std::uint32_t offset = get_be32(directory, entry + 8);
        const std::uint32_t size = get_be32(directory, entry + 12);
        if (size == 0) return {};
        // Refuse a table beyond the end of the file before allocating for it.
        const long long end_of_file = file_size(stream);
        if (end_of_file >= 0 && std::uint64_t{offset} + size > static_cast<std::uint64_t>(end_of_file)) return {};
        if (std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0) return {};
        table_image image = read_image(stream, size);
        if (!image.empty() && length) *length = size;
        return image;
    }
    return {};
}

}  // namespace mivo
