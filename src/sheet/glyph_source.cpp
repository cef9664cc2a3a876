#include "sheet/glyph_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <climits>
#include <cmath>

#include "io/input_file.h"
#include "io/utf16_text.h"

namespace mivo {
namespace {

// Outlines as drawn, without hinting: faithful shapes, and fast. A font's
// own bitmaps for the size are taken when it has them.
constexpr FT_Int32 load_flags = FT_LOAD_RENDER | FT_LOAD_NO_HINTING;

// FreeType's reads of the font: a count of 0 asks whether the offset can
// be sought to (0 when it can); otherwise the bytes read, 0 on a failure.
unsigned long read_font(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    if (offset >= stream->size) return 0;
    count = std::min(count, stream->size - offset);
    auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
    return read_stream_at(file, offset, {buffer, count}) ? count : 0;
}

// FreeType's family name is ASCII, each other character of the name '?'
// (so a Japanese name is all '?'). The Windows Unicode record it was made
// from gives the whole name.
std::string whole_family_name(FT_Face face) {
    const std::string ascii = face->family_name != nullptr ? face->family_name : "";
    if (ascii.find('?') == std::string::npos) return ascii;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT ||
            name.encoding_id != TT_MS_ID_UNICODE_CS) {
            continue;
        }
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY &&
            name.name_id != TT_NAME_ID_WWS_FAMILY) {
            continue;
        }
        std::u16string text;
        std::string as_freetype;
        for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
            const char16_t c = static_cast<char16_t>(name.string[at] << 8 | name.string[at + 1]);
            if (c == 0) break;
            text += c;
            as_freetype += c < 32 || c > 127 ? '?' : static_cast<char>(c);
        }
        if (as_freetype == ascii) return utf8_from_utf16(text);
    }
    return ascii;
}

}  // namespace

glyph_source::~glyph_source() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
    delete stream;
}

font_open_error open_glyph_source(const std::string& path, int glyph_px, glyph_source& out) {
    if (FT_Init_FreeType(&out.library) != 0) {
        out.library = nullptr;
        return font_open_error::not_a_font;
    }
    out.file = open_input_stream(path);
    const long long size = out.file ? regular_file_size(out.file.get()) : -1;
    if (size < 0 || static_cast<unsigned long long>(size) > ULONG_MAX) return font_open_error::unreadable;
    out.stream = new FT_StreamRec{};
    out.stream->size = static_cast<unsigned long>(size);
    out.stream->descriptor.pointer = out.file.get();
    out.stream->read = read_font;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = out.stream;
    if (FT_Open_Face(out.library, &args, 0, &out.face) != 0) {
        out.face = nullptr;
        return font_open_error::not_a_font;
    }
    if (!set_glyph_px(out, glyph_px)) return font_open_error::no_size;
    out.glyph_count = out.face->num_glyphs > 0 ? static_cast<std::uint32_t>(out.face->num_glyphs) : 0;
    out.family_name = whole_family_name(out.face);
    return font_open_error::none;
}

bool set_glyph_px(glyph_source& font, int glyph_px) {
    if (font.face == nullptr || FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(glyph_px)) != 0) {
        // Back to the size in use, which FreeType took before.
        if (font.face != nullptr && font.glyph_px > 0) FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(font.glyph_px));
        return false;
    }
    font.glyph_px = glyph_px;
    // The baseline divides the em box as the font's ascender and descender
    // divide their sum; 7/8 when the font gives no usable pair.
    const double ascender = font.face->ascender, descender = font.face->descender;
    const double ratio =
        ascender > 0 && descender <= 0 && ascender - descender > 0 ? ascender / (ascender - descender) : 0.875;
    font.baseline = static_cast<int>(std::lround(glyph_px * std::min(ratio, 1.0)));
    return true;
}

bool draw_glyph(glyph_source& font, std::uint32_t index, band& b, int em_x, int em_y, const cell_box& clip,
                const glyph_ramp& ramp) {
    return draw_glyph_in(font, index, b, em_x, font.glyph_px, em_y, clip, ramp);
}

int glyph_advance(glyph_source& font, std::uint32_t index) {
    if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_HINTING) != 0) return -1;
    return static_cast<int>(font.face->glyph->advance.x >> 6);
}

bool draw_glyph_in(glyph_source& font, std::uint32_t index, band& b, int x, int box_w, int em_y, const cell_box& clip,
                   const glyph_ramp& ramp) {
    if (FT_Load_Glyph(font.face, index, load_flags) != 0) return false;
    const FT_GlyphSlot slot = font.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if ((!grey && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) || bitmap.pitch < 0) return false;
    const int advance = static_cast<int>(slot->advance.x >> 6);
    const int left = x + (box_w - advance) / 2 + slot->bitmap_left;
    const int top = em_y + font.baseline - slot->bitmap_top;

    const int x0 = std::max({left, clip.x, 0});
    const int x1 = std::min({left + static_cast<int>(bitmap.width), clip.x + clip.w, b.width});
    const int y0 = std::max({top, clip.y, b.y0});
    const int y1 = std::min({top + static_cast<int>(bitmap.rows), clip.y + clip.h, b.y0 + b.height});
    for (int y = y0; y < y1; ++y) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y - top) * bitmap.pitch;
        std::uint8_t* target = band_row(b, y);
        for (int x = x0; x < x1; ++x) {
            const int column = x - left;
            const int coverage = grey ? source[column] : ((source[column >> 3] >> (7 - (column & 7))) & 1) * 255;
            if (coverage != 0) target[x] = static_cast<std::uint8_t>(ramp.first + coverage * ramp.levels / 256);
        }
    }
    return true;
}

std::uint32_t glyph_of_character(const glyph_source& font, char32_t character) {
    // FreeType chooses a Unicode mapping when it opens a face that has one.
    if (font.face == nullptr || font.face->charmap == nullptr || font.face->charmap->encoding != FT_ENCODING_UNICODE) {
        return 0;
    }
    return FT_Get_Char_Index(font.face, character);
}

}  // namespace mivo
