/*
 * Streams the tables of a font_plan to the output while collecting their directory entries in
 * memory. Zeros hold the directory's place at the front, because its checksums are known only once
 * each table has passed. The directory and the adjustment word in head are then written back over
 * earlier positions. The plan must come from a plan_font call that succeeded: write_copy relies on
 * its sorted tables, final lengths and zeroed adjustment.
 */
#include "prep/copy_writer.h"

#include <array>
#include <memory>

#include "ttf/font_file.h"
#include "ttf/sfnt_layout.h"

namespace mivo {
namespace {

// Big enough that system calls cost little, small enough to stay in the
// cache between the read, the sum and the write (256 KiB measured 5 %
// slower; 4 MiB mapped windows no faster).
constexpr std::size_t copy_chunk = 1024 * 1024;

constexpr std::array<std::uint8_t, 4> zeros{};

// Copies one table from the font, summing it; chunks are multiples of 4
// bytes, so their sums add up to the table's.
copy_result copy_table(std::FILE* font, const table_source& t, std::uint8_t* buffer, output_file& out,
                       std::uint32_t& sum) {
    sum = 0;
    for (std::uint64_t done = 0; done < t.length;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(copy_chunk, t.length - done));
        // done is 64 bits wide, so offset plus done cannot wrap.
        if (!read_file_at(font, t.offset + done, {buffer, size})) return copy_result::read_failed;
        sum += table_checksum({buffer, size});
        if (!write_output(out, buffer, size)) return copy_result::write_failed;
        done += size;
    }
    return copy_result::written;
}

}  // namespace

copy_result write_copy(std::FILE* font, const font_plan& plan, output_file& out) {
    const std::size_t count = plan.tables.size();
    byte_buffer directory;
    put_be32(directory, plan.sfnt_version);
    put_be16(directory, static_cast<std::uint16_t>(count));
    const binary_search_fields search = binary_search_header(static_cast<unsigned>(count), 16);
    put_be16(directory, search.search_range);
    put_be16(directory, search.entry_selector);
    put_be16(directory, search.range_shift);
    const byte_buffer placeholder(offset_table_size + directory_entry_size * count, 0);
    if (!write_output(out, placeholder.data(), placeholder.size())) return copy_result::write_failed;

    std::unique_ptr<std::uint8_t[]> buffer;
    std::uint64_t position = placeholder.size();
    std::uint64_t head_at = 0;
    std::uint32_t file_sum = 0;
    for (const table_source& t : plan.tables) {
        std::uint32_t sum = 0;
        if (t.built) {
            sum = table_checksum(*t.built);
            if (!write_output(out, t.built->data(), t.built->size())) return copy_result::write_failed;
        } else {
            // Allocated at the first table that comes from the file, then reused for the later
            // ones.
            if (!buffer) buffer = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[copy_chunk]);
            if (const copy_result r = copy_table(font, t, buffer.get(), out, sum); r != copy_result::written) return r;
        }
        // A length of 54 gives (4 - 2) % 4 = 2 bytes; the outer % 4 turns the 4 of an aligned
        // length into 0.
        const std::size_t padding = (4 - t.length % 4) % 4;
        if (!write_output(out, zeros.data(), padding)) return copy_result::write_failed;
        if (t.tag == tag_head) head_at = position;
        put_be32(directory, t.tag);
        put_be32(directory, sum);
        put_be32(directory, static_cast<std::uint32_t>(position));
        put_be32(directory, t.length);
        // With five tables the first starts at 12 + 5 × 16 = 92; a table of 54 bytes there moves
        // the position to 92 + 54 + 2 = 148.
        position += t.length + padding;
        file_sum += sum;
    }
    file_sum += table_checksum(directory);
    if (!write_output_at(out, 0, directory.data(), directory.size())) return copy_result::write_failed;
    byte_buffer adjustment;
    // head was summed with zero in this word, so storing the difference brings the sum of the
    // whole file to the magic number, modulo 2^32.
    put_be32(adjustment, sfnt_checksum_magic - file_sum);
    if (!write_output_at(out, head_at + check_sum_adjustment_at, adjustment.data(), 4)) return copy_result::write_failed;
    return copy_result::written;
}

}  // namespace mivo
