/*
 * Opens one face through FreeType and answers questions about its charmaps and name records. The
 * constructor takes the library, the face and the charmap in that order, and a failure at any step
 * leaves face null, so callers must check face before they use a query. The queries walk the
 * records in font order.
 */
#include "support/freetype_face.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

namespace mivo::test {
namespace {

bool select_charmap(FT_Face face, charmap map) {
    switch (map) {
    case charmap::as_opened:
        return true;
    case charmap::windows_unicode:
        for (FT_Int i = 0; i < face->num_charmaps; ++i) {
            const FT_CharMap m = face->charmaps[i];
            // A (3, 1) record that FreeType cannot select is passed over; with none left, the
            // general Unicode choice below is tried.
            if (m->platform_id == 3 && m->encoding_id == 1 && FT_Set_Charmap(face, m) == 0) return true;
        }
        break;
    case charmap::unicode:
        break;
    }
    return FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
}

}  // namespace

freetype_face::freetype_face(const std::string& path, charmap map, long index) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return;
    }
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
        face = nullptr;
        return;
    }
    if (!select_charmap(face, map)) {
        // The library stays open here, for the destructor to close.
        FT_Done_Face(face);
        face = nullptr;
    }
}

freetype_face::~freetype_face() {
    // The face goes first: FT_Done_FreeType also frees the library's faces, and a later
    // FT_Done_Face would use freed memory.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
}

std::string freetype_face::mac_family_name() const {
    for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face); i < n; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.platform_id == 1 && name.name_id == 1) return {reinterpret_cast<const char*>(name.string), name.string_len};
    }
    return {};
}

std::string freetype_face::btron_family() const {
    std::string english;
    for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face); i < n; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != 1) continue;
        // A Macintosh record wins even after an English Windows one was found.
        if (name.platform_id == 1) return {reinterpret_cast<const char*>(name.string), name.string_len};
        if (name.platform_id == 3 && name.encoding_id == 1 && name.language_id == 0x409 && english.empty()) {
            // In UTF-16BE an ASCII letter has its value in the second byte: 00 41 gives 41, at k =
            // 1.
            for (FT_UInt k = 1; k < name.string_len; k += 2) english.push_back(static_cast<char>(name.string[k]));
        }
    }
    return english;
}

bool freetype_face::first_format4(FT_UShort& platform, FT_UShort& encoding) const {
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (FT_Get_CMap_Format(face->charmaps[i]) == 4) {
            platform = face->charmaps[i]->platform_id;
            encoding = face->charmaps[i]->encoding_id;
            return true;
        }
    }
    return false;
}

}  // namespace mivo::test
