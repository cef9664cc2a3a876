#include "sheet/png_stream.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace mivo {
namespace {

// libpng reports errors by a long jump back to the call that made them;
// these functions hold no object with a destructor across that jump.
void write_bytes(png_structp png, png_bytep data, png_size_t size) {
    output_file* out = static_cast<output_file*>(png_get_io_ptr(png));
    write_output(*out, data, size);  // a failure stays in out->failed
}

void flush_nothing(png_structp) {}

void ignore_warning(png_structp, png_const_charp) {}

}  // namespace

png_stream::~png_stream() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
}

bool begin_png(png_stream& s, output_file& out, int width, int height, std::span<const rgb> palette) {
    s.out = &out;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning);
    if (s.png == nullptr) return !(s.failed = true);
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr || palette.size() > 256) return !(s.failed = true);
    if (setjmp(png_jmpbuf(s.png))) return !(s.failed = true);

    png_set_write_fn(s.png, &out, write_bytes, flush_nothing);
    // Flat fills and glyphs: run-length deflate at its fastest level
    // compresses them well at a fraction of the default's time.
    png_set_compression_level(s.png, 1);
    png_set_compression_strategy(s.png, Z_RLE);
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_buffer_size(s.png, 1 << 18);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_color colours[256];
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(s.png, s.info, colours, static_cast<int>(palette.size()));
    png_write_info(s.png, s.info);
    return !out.failed;
}

bool write_png_rows(png_stream& s, const std::uint8_t* rows, int count) {
    if (s.failed || s.png == nullptr || s.info == nullptr) return false;
    if (setjmp(png_jmpbuf(s.png))) return !(s.failed = true);
    const png_size_t width = png_get_image_width(s.png, s.info);
    for (int i = 0; i < count; ++i) png_write_row(s.png, rows + static_cast<png_size_t>(i) * width);
    return !s.out->failed;
}

bool end_png(png_stream& s) {
    if (s.failed || s.png == nullptr || s.info == nullptr) return false;
    if (setjmp(png_jmpbuf(s.png))) return !(s.failed = true);
    png_write_end(s.png, s.info);
    return !s.out->failed;
}

}  // namespace mivo
