#include "support/freetype_pieces.h"

#include <utility>
#include <vector>

namespace mivo::test {
namespace {

plane_point point_of(const FT_Vector& v) { return {static_cast<double>(v.x), static_cast<double>(v.y)}; }
plane_point halfway(plane_point a, plane_point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// One contour walked from its points and tags. FT_Outline_Decompose
// would do it, but in font units it rounds the on-curve points that two
// quadratic points imply, which a rasterizer (scaling first) does not.
void contour_pieces(const FT_Outline& o, int first, int last, piece_list& pieces) {
    const int n = last - first + 1;
    auto tag = [&](int k) { return FT_CURVE_TAG(o.tags[first + (k % n)]); };
    auto point = [&](int k) { return point_of(o.points[first + (k % n)]); };
    int start = 0;
    while (start < n && tag(start) != FT_CURVE_TAG_ON) ++start;
    // The walk: from an on-curve point round to it again; a contour all of
    // quadratic points begins halfway between its first two.
    plane_point from;
    std::vector<std::pair<plane_point, char>> walk;
    if (start == n) {
        if (n < 2) return;
        from = halfway(point(0), point(1));
        for (int k = 1; k <= n; ++k) walk.push_back({point(k), FT_CURVE_TAG_CONIC});
    } else {
        from = point(start);
        for (int k = 1; k < n; ++k) walk.push_back({point(start + k), static_cast<char>(tag(start + k))});
    }
    walk.push_back({from, FT_CURVE_TAG_ON});
    std::vector<plane_point> cubic;
    bool has_conic = false;
    plane_point conic;
    for (const auto& [p, t] : walk) {
        if (t == FT_CURVE_TAG_CUBIC) {
            cubic.push_back(p);
        } else if (t == FT_CURVE_TAG_CONIC) {
            if (has_conic) {
                const plane_point mid = halfway(conic, p);
                pieces.push_back({3, {from, conic, mid}});
                from = mid;
            }
            conic = p;
            has_conic = true;
        } else {
            if (has_conic) {
                pieces.push_back({3, {from, conic, p}});
            } else if (cubic.size() == 2) {
                pieces.push_back({4, {from, cubic[0], cubic[1], p}});
            } else {
                pieces.push_back({2, {from, p}});
            }
            cubic.clear();
            has_conic = false;
            from = p;
        }
    }
}

}  // namespace

bool glyph_pieces(FT_Face face, std::uint32_t glyph, piece_list& pieces) {
    pieces.clear();
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    const FT_Outline& o = face->glyph->outline;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        if (last < first || last >= o.n_points) return false;
        contour_pieces(o, first, last, pieces);
        first = last + 1;
    }
    return true;
}

}  // namespace mivo::test
