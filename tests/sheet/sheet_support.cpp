/*
 * Gives the sheet tests a way to run the program and to check its results by independent means:
 * libpng decodes the pictures and FreeType reads the fonts. A test usually runs the program in a
 * folder, takes the grid position from the printed text and then looks up pixels in the decoded
 * picture. Failures come back as values, such as a false flag, a count of 0 or an empty list, so
 * the caller has to check them before using the rest.
 */
#include "sheet/sheet_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>

#include "code/unicode.h"
#include "support/freetype_face.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// libpng jumps back here on an error; nothing with a destructor lives
// between the jump and its target.
bool read_png_rows(std::FILE* file, decoded_png& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png could not be made;
    // png_destroy_read_struct accepts a null png.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Has to be set before the first libpng call that can fail, as the default error handler jumps
    // here. Neither png nor info is changed after this point, so both are still valid to free
    // after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // With 8 bits per pixel and no interlacing, one row is exactly width bytes and is read in one
    // pass. The buffer and decoded_png::at both rely on that, so other formats are refused.
    const bool palette8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                          png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (palette8) {
        image.width = static_cast<int>(png_get_image_width(png, info));
        image.height = static_cast<int>(png_get_image_height(png, info));
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width, nullptr);
        }
        // Reads on to the end of the file's chunks, so that damage after the last row is also an
        // error.
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return palette8;
}

}  // namespace

run_result run_sheet(const std::vector<std::string>& args, const std::string& cwd, std::uint64_t file_size_limit) {
    return run_program(MIVO_SHEET_EXE, args, cwd, file_size_limit);
}

decoded_png decode_png(const std::string& path) {
    decoded_png image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return image;
    // After an error the size and some pixels may already be filled in; only ok tells whether they
    // can be used.
    image.ok = read_png_rows(file, image);
    std::fclose(file);
    return image;
}

grid_line find_grid_line(const std::string& out, const std::string& png_name) {
    grid_line g;
    const std::string start = "* " + png_name + ": ";
    std::size_t at = out.find(start);
    if (at == std::string::npos) return g;
    at += start.size();
    const std::string rest = out.substr(at, out.find('\n', at) - at);
    char tail = 0;
    // The last conversion takes the x of "px", so 8 means that all seven numbers and the unit were
    // read. The check of the last character then rejects text after the unit. It runs only after a
    // full match, so rest is not empty there.
    g.found = std::sscanf(rest.c_str(), "%d x %d cells of %d px from (%d, %d), %d x %d p%c", &g.columns, &g.lines,
                          &g.pitch, &g.x, &g.y, &g.width, &g.height, &tail) == 8 &&
              tail == 'x' && rest.back() == 'x';
    return g;
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // The directory iterator gives names in no fixed order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

bool font_missing(const std::string& path) {
    if (fs::exists(path)) return false;
    if (running_in_ci()) ADD_FAILURE() << "font missing: " << path;
    return true;
}

std::uint32_t freetype_glyph_count(const std::string& font_path) {
    const freetype_face font(font_path);
    return font.face != nullptr ? static_cast<std::uint32_t>(font.face->num_glyphs) : 0;
}

std::vector<char32_t> freetype_windows_forms(const std::string& font_path) {
    std::vector<char32_t> standards;
    const freetype_face font(font_path, charmap::unicode);
    if (font.face == nullptr) return standards;
    for (const windows_form& f : windows_forms()) {
        // Glyph 0 means that the mapping lacks the character. A font with U+FF5E but without
        // U+301C adds U+301C, the standard character and not its Windows form.
        if (font.glyph_of(f.windows) != 0 && font.glyph_of(f.standard) == 0) standards.push_back(f.standard);
    }
    return standards;
}

}  // namespace mivo::test
