#include "support/freetype_pieces.h"

#include FT_OUTLINE_H

namespace mivo::test {
namespace {

struct walk {
    piece_list* pieces;
    plane_point last;
};

plane_point point_of(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

int move_to(const FT_Vector* to, void* user) {
    static_cast<walk*>(user)->last = point_of(to);
    return 0;
}
int line_to(const FT_Vector* to, void* user) {
    auto* w = static_cast<walk*>(user);
    w->pieces->push_back({2, {w->last, point_of(to)}});
    w->last = point_of(to);
    return 0;
}
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<walk*>(user);
    w->pieces->push_back({3, {w->last, point_of(control), point_of(to)}});
    w->last = point_of(to);
    return 0;
}
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<walk*>(user);
    w->pieces->push_back({4, {w->last, point_of(c1), point_of(c2), point_of(to)}});
    w->last = point_of(to);
    return 0;
}

}  // namespace

bool glyph_pieces(FT_Face face, std::uint32_t glyph, piece_list& pieces) {
    pieces.clear();
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    const FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
    walk w{&pieces, {}};
    return FT_Outline_Decompose(&face->glyph->outline, &funcs, &w) == 0;
}

}  // namespace mivo::test
