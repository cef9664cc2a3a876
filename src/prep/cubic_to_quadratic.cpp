#include "prep/cubic_to_quadratic.h"

#include <array>
#include <cmath>
#include <span>

namespace mivo {
namespace {

// Plain sums and products only (no library functions but floor), so that
// every edition computes the same bits.
struct vec {
    double x = 0, y = 0;
};
vec operator+(vec a, vec b) { return {a.x + b.x, a.y + b.y}; }
vec operator-(vec a, vec b) { return {a.x - b.x, a.y - b.y}; }
vec operator*(vec a, double k) { return {a.x * k, a.y * k}; }
double norm2(vec a) { return a.x * a.x + a.y * a.y; }

vec as_vec(unit_point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
unit_point rounded(vec v) {
    return {static_cast<std::int64_t>(std::floor(v.x + 0.5)), static_cast<std::int64_t>(std::floor(v.y + 0.5))};
}

using cubic = std::array<vec, 4>;

// Whether the cubic d (a difference of two curves over one parameter),
// whose ends lie within sqrt(limit2) of the origin, stays so near
// everywhere: its control points
// bound it, and halving tightens the bound. The distance between two
// curves at the same parameter is at least their distance, so this never
// passes a pair that lies farther apart.
bool stays_near_zero(const cubic& d, double limit2, int depth = 0) {
    if (norm2(d[1]) <= limit2 && norm2(d[2]) <= limit2) return true;
    const vec middle = (d[0] + (d[1] + d[2]) * 3 + d[3]) * 0.125;
    if (norm2(middle) > limit2 || depth == 20) return false;
    const vec a = (d[0] + d[1]) * 0.5, b = (d[1] + d[2]) * 0.5, c = (d[2] + d[3]) * 0.5;
    const vec ab = (a + b) * 0.5, bc = (b + c) * 0.5;
    return stays_near_zero({d[0], a, ab, middle}, limit2, depth + 1) &&
           stays_near_zero({middle, bc, c, d[3]}, limit2, depth + 1);
}

// The quadratic from s over q to e, raised to a cubic, minus the cubic c.
cubic difference(vec s, vec q, vec e, const cubic& c) {
    return {s - c[0], s + (q - s) * (2.0 / 3) - c[1], e + (q - e) * (2.0 / 3) - c[2], e - c[3]};
}

// The cubic as a polynomial, for cutting it into pieces of equal
// parameter: value a t^3 + b t^2 + c t + d, derivative 3a t^2 + 2b t + c.
struct polynomial {
    vec a, b, c, d;
};
polynomial polynomial_of(const cubic& p) {
    return {p[3] - p[0] + (p[1] - p[2]) * 3, (p[0] + p[2]) * 3 - p[1] * 6, (p[1] - p[0]) * 3, p[0]};
}
vec value_at(const polynomial& f, double t) { return ((f.a * t + f.b) * t + f.c) * t + f.d; }
vec slope_at(const polynomial& f, double t) { return (f.a * (3 * t) + f.b * 2) * t + f.c; }

// Piece i of n of the cubic.
cubic piece(const cubic& whole, const polynomial& f, int i, int n) {
    if (n == 1) return whole;
    const double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n, third = (t1 - t0) / 3;
    const vec start = i == 0 ? whole[0] : value_at(f, t0), end = i + 1 == n ? whole[3] : value_at(f, t1);
    return {start, start + slope_at(f, t0) * third, end - slope_at(f, t1) * third, end};
}

// Where the tangents at the two ends of a piece meet, or false when they
// are parallel or nearly so.
bool tangents_meet(const cubic& c, vec& at) {
    const vec u = c[1] - c[0], v = c[2] - c[3];
    const double cross = u.x * v.y - u.y * v.x;
    if (cross == 0) return false;
    const vec w = c[3] - c[0];
    const double s = (w.x * v.y - w.y * v.x) / cross;
    // Nearly parallel tangents meet too far off to stand for the curve
    // (and to be rounded to whole units).
    if (!(s > -1e6 && s < 1e6)) return false;
    at = c[0] + u * s;
    return true;
}

// The off-curve point of piece i of n: on the start tangent for the first
// piece and the end tangent for the last, so that the spline leaves and
// meets the cubic's ends as the cubic does; in between, the point whose
// quadratic passes through the piece's middle.
vec control_of(const cubic& c, int i, int n) {
    const vec from_start = c[0] + (c[1] - c[0]) * 1.5, from_end = c[3] + (c[2] - c[3]) * 1.5;
    if (i == 0 && n > 1) return from_start;
    if (i + 1 == n && n > 1) return from_end;
    return (from_start + from_end) * 0.5;
}

// Whether the spline with off-curve points `q` follows the pieces of the
// cubic within sqrt(limit2).
bool spline_fits(std::span<const cubic> pieces, std::span<const vec> q, const cubic& whole, double limit2) {
    const std::size_t n = q.size();
    vec start = whole[0];
    for (std::size_t i = 0; i < n; ++i) {
        const vec end = i + 1 == n ? whole[3] : (q[i] + q[i + 1]) * 0.5;
        const cubic d = difference(start, q[i], end, pieces[i]);
        if (norm2(d[0]) > limit2 || norm2(d[3]) > limit2 || !stays_near_zero(d, limit2)) return false;
        start = end;
    }
    return true;
}

}  // namespace

int cubic_to_quadratic(unit_point p0, unit_point p1, unit_point p2, unit_point p3, double tolerance,
                       std::vector<unit_point>& off_curve) {
    const cubic whole{as_vec(p0), as_vec(p1), as_vec(p2), as_vec(p3)};
    const double limit2 = tolerance * tolerance, rounded_limit2 = (tolerance + 0.5) * (tolerance + 0.5);
    // A straight line, when the cubic is one (its ends are the cubic's, and
    // whole already).
    const vec line_middle = (whole[0] + whole[3]) * 0.5;
    if (stays_near_zero(difference(whole[0], line_middle, whole[3], whole), limit2)) return 0;

    const polynomial f = polynomial_of(whole);
    std::array<cubic, max_quadratic_pieces> pieces;
    std::array<vec, max_quadratic_pieces> q, q_rounded;
    int tried = 0;  // pieces of the last spline that followed the cubic unrounded
    for (int n = 1; n <= max_quadratic_pieces; ++n) {
        for (int i = 0; i < n; ++i) pieces[i] = piece(whole, f, i, n);
        if (n == 1) {
            if (!tangents_meet(whole, q[0])) continue;
        } else {
            for (int i = 0; i < n; ++i) q[i] = control_of(pieces[i], i, n);
        }
        const std::span<const cubic> cut(pieces.data(), static_cast<std::size_t>(n));
        if (!spline_fits(cut, {q.data(), cut.size()}, whole, limit2)) continue;
        tried = n;
        for (int i = 0; i < n; ++i) q_rounded[i] = as_vec(rounded(q[i]));
        if (!spline_fits(cut, {q_rounded.data(), cut.size()}, whole, rounded_limit2)) continue;
        for (int i = 0; i < n; ++i) off_curve.push_back(rounded(q[i]));
        return n;
    }
    // No spline of so many pieces fits once rounded (a tolerance too fine
    // for whole units): the last one that fitted before, or the finest.
    const int n = tried > 0 ? tried : max_quadratic_pieces;
    if (n == 1 && tangents_meet(whole, q[0])) {
        off_curve.push_back(rounded(q[0]));
        return 1;
    }
    for (int i = 0; i < n; ++i) off_curve.push_back(rounded(control_of(piece(whole, f, i, n), i, n)));
    return n;
}

}  // namespace mivo
