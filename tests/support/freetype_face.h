// One face of a font file opened by FreeType, the reader the tests hold
// mivo's and its companions' results against.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

namespace mivo::test {

// The charmap a face reads characters through.
enum class charmap {
    as_opened,        // FreeType's choice when it opens the face
    unicode,          // FreeType's Unicode charmap
    windows_unicode,  // (3, 1) when the font has one, else FreeType's Unicode charmap
};

struct freetype_face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;  // null when the face cannot be opened or has no such charmap

    explicit freetype_face(const std::string& path, charmap map = charmap::as_opened, long index = 0);
    ~freetype_face();
    freetype_face(const freetype_face&) = delete;
    freetype_face& operator=(const freetype_face&) = delete;

    std::uint32_t glyph_of(std::uint32_t code) const { return FT_Get_Char_Index(face, code); }

    // The first Macintosh family name record's bytes, as mivo takes them.
    std::string mac_family_name() const;
    // The family name a BTRON header of mivo's copy carries: the Macintosh
    // one, or else the first US English Windows one, in ASCII.
    std::string btron_family() const;

    // Platform and encoding of the first format 4 charmap in record order.
    bool first_format4(FT_UShort& platform, FT_UShort& encoding) const;
};

}  // namespace mivo::test
