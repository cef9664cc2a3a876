// Runs of mivo-sheet, its printed grid and the PNG files it writes,
// decoded with libpng for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/converted_font.h"
#include "support/run_mivo.h"

namespace mivo::test {

run_result run_sheet(const std::vector<std::string>& args, const std::string& cwd = "",
                     std::uint64_t file_size_limit = 0);

// An 8-bit palette image: one index per pixel, row by row.
struct decoded_png {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
decoded_png decode_png(const std::string& path);

// The grid line "* NAME: C x R cells of P px from (X, Y), W x H px".
struct grid_line {
    bool found = false;
    int columns = 0, lines = 0, pitch = 0, x = 0, y = 0, width = 0, height = 0;
};
grid_line find_grid_line(const std::string& out, const std::string& png_name);

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& folder);

// The fonts the real-font tests draw.
inline const std::string konatu_font = "/usr/share/fonts/truetype/konatu/Konatu.ttf";
inline const std::string gbsn00lp_font = "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf";
inline const std::string dotum_font = "/usr/share/fonts/truetype/baekmuk/dotum.ttf";
inline const std::string sample_font = MIVO_SOURCE_DIR "/samples/sample.ttf";

// True, after recording a failure under CI, when the font is not installed.
bool font_missing(const std::string& path);

// The glyph count FreeType reads from a font; 0 when it cannot open it.
std::uint32_t freetype_glyph_count(const std::string& font_path);

// The characters whose Windows form FreeType finds in the font's Unicode
// mapping while the character itself is not there.
std::vector<char32_t> freetype_windows_forms(const std::string& font_path);

}  // namespace mivo::test
