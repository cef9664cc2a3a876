// Writing a palette PNG row by row into an output file: the one place
// that touches libpng. Compression is set for speed.
#pragma once

#include <cstdint>
#include <span>

#include "io/output_file.h"

struct png_struct_def;
struct png_info_def;

namespace mivo {

struct rgb {
    std::uint8_t r, g, b;
};

// Owns libpng's write and info structures. After any libpng error the
// stream is failed and writes nothing more.
struct png_stream {
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    output_file* out = nullptr;
    bool failed = false;

    png_stream() = default;
    png_stream(const png_stream&) = delete;
    png_stream& operator=(const png_stream&) = delete;
    ~png_stream();
};

// Writes the header of a `width` x `height` image with 8-bit indices
// into `palette` (at most 256 entries).
bool begin_png(png_stream& s, output_file& out, int width, int height, std::span<const rgb> palette);

// Writes `count` rows of `width` indices each, stored one after another.
bool write_png_rows(png_stream& s, const std::uint8_t* rows, int count);

// Writes the end of the image; every row must have been written.
bool end_png(png_stream& s);

}  // namespace mivo
