// The font being shown, opened with FreeType and set to the sheet's glyph
// size: the one place that touches FreeType.
#pragma once

#include <cstdint>
#include <string>

#include "io/file_handle.h"
#include "sheet/band.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StreamRec_;

namespace mivo {

enum class font_open_error {
    none,
    unreadable,  // the file cannot be opened
    not_a_font,  // FreeType does not take it for a font
    no_size,     // FreeType cannot scale it to the glyph size
};

// Owns the FreeType library and face, and the font file FreeType reads
// through src/io (so that any name opens, on every platform).
struct glyph_source {
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    file_handle file;
    FT_StreamRec_* stream = nullptr;
    int glyph_px = 0;
    int baseline = 0;  // from the top of the em box, in pixels
    std::uint32_t glyph_count = 0;
    std::string family_name;

    glyph_source() = default;
    glyph_source(const glyph_source&) = delete;
    glyph_source& operator=(const glyph_source&) = delete;
    ~glyph_source();
};

font_open_error open_glyph_source(const std::string& path, int glyph_px, glyph_source& out);

// Sets the size glyphs are drawn at, and the baseline with it; false, the
// size unchanged, when FreeType cannot scale the font to it.
bool set_glyph_px(glyph_source& font, int glyph_px);

// A cell's drawable inside: glyph pixels outside it are cut off.
struct cell_box {
    int x, y, w, h;
};

// Palette indices first .. first + levels - 1 that glyph coverage is drawn
// in, from none to full.
struct glyph_ramp {
    std::uint8_t first = 0;
    int levels = 128;
};

// Draws glyph `index` with its em box's top-left corner at (em_x, em_y),
// horizontally centred on its advance, coverage c (1 .. 255) as palette
// index first + c x levels / 256: by default c / 2, 0 white .. 127 black.
// False when FreeType cannot load or render it.
bool draw_glyph(glyph_source& font, std::uint32_t index, band& b, int em_x, int em_y, const cell_box& clip,
                const glyph_ramp& ramp = {});

// The same, the glyph's advance centred on a box `box_w` pixels wide
// from x instead of on the em box.
bool draw_glyph_in(glyph_source& font, std::uint32_t index, band& b, int x, int box_w, int em_y, const cell_box& clip,
                   const glyph_ramp& ramp = {});

// The advance of glyph `index` in whole pixels; -1 when FreeType cannot
// load it.
int glyph_advance(glyph_source& font, std::uint32_t index);

// The glyph the font's Unicode mapping gives `character`; 0 for none, or
// when the font has no Unicode mapping.
std::uint32_t glyph_of_character(const glyph_source& font, char32_t character);

}  // namespace mivo
