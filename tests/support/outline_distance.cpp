#include "support/outline_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace mivo::test {
namespace {

constexpr double chord_length = 4.0;  // at most, so that points are taken at most 2 units apart
constexpr double flatness = 0.01;     // how far a chord may stray from its curve
constexpr double cell = 8.0;
constexpr double least_told = 0.25;   // nearer points are not told apart
constexpr std::size_t near_chords = 3;  // either side of the last nearest, tried first

double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

plane_point at(const curve_piece& c, double t) {
    const double s = 1 - t;
    if (c.points == 2) return {s * c.p[0].x + t * c.p[1].x, s * c.p[0].y + t * c.p[1].y};
    if (c.points == 3) {
        const double a = s * s, b = 2 * s * t, d = t * t;
        return {a * c.p[0].x + b * c.p[1].x + d * c.p[2].x, a * c.p[0].y + b * c.p[1].y + d * c.p[2].y};
    }
    const double a = s * s * s, b = 3 * s * s * t, d = 3 * s * t * t, e = t * t * t;
    return {a * c.p[0].x + b * c.p[1].x + d * c.p[2].x + e * c.p[3].x,
            a * c.p[0].y + b * c.p[1].y + d * c.p[2].y + e * c.p[3].y};
}

struct chord {
    plane_point a, b;
};

// Chords that stray from their curve by at most `flatness`: chords of
// 1/n of a curve's parameter stray by at most its greatest second
// derivative / (8 n^2), which its control points bound.
std::vector<chord> flatten(const piece_list& pieces) {
    std::vector<chord> chords;
    for (const curve_piece& c : pieces) {
        double polygon = 0, bend = 0;
        for (int k = 1; k < c.points; ++k) polygon += length(c.p[k].x - c.p[k - 1].x, c.p[k].y - c.p[k - 1].y);
        for (int k = 2; k < c.points; ++k) {
            bend = std::max(bend, length(c.p[k].x - 2 * c.p[k - 1].x + c.p[k - 2].x,
                                         c.p[k].y - 2 * c.p[k - 1].y + c.p[k - 2].y));
        }
        const double second_derivative = bend * (c.points - 1) * (c.points - 2);
        const double by_bend = std::sqrt(second_derivative / (8 * flatness));
        const int n = std::clamp(static_cast<int>(std::ceil(std::max(polygon / chord_length, by_bend))), 1, 100000);
        plane_point previous = c.p[0];
        for (int k = 1; k <= n; ++k) {
            const plane_point next = at(c, static_cast<double>(k) / n);
            chords.push_back({previous, next});
            previous = next;
        }
    }
    return chords;
}

double distance_to_chord(plane_point p, const chord& c) {
    const double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - c.a.x) * dx + (p.y - c.a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return length(p.x - (c.a.x + t * dx), p.y - (c.a.y + t * dy));
}

// The chords of one outline filed by the grid cells their boxes cover.
struct chord_grid {
    const std::vector<chord>& chords;
    double x0 = 0, y0 = 0;
    std::int64_t columns = 0, rows = 0;
    std::vector<std::uint32_t> starts, filed;  // cell c's chords: filed[starts[c] .. starts[c + 1])

    explicit chord_grid(const std::vector<chord>& all) : chords(all) {
        double x1 = 0, y1 = 0;
        for (std::size_t i = 0; i < chords.size(); ++i) {
            for (const plane_point& p : {chords[i].a, chords[i].b}) {
                x0 = i == 0 ? p.x : std::min(x0, p.x);
                y0 = i == 0 ? p.y : std::min(y0, p.y);
                x1 = i == 0 ? p.x : std::max(x1, p.x);
                y1 = i == 0 ? p.y : std::max(y1, p.y);
            }
        }
        columns = static_cast<std::int64_t>((x1 - x0) / cell) + 1;
        rows = static_cast<std::int64_t>((y1 - y0) / cell) + 1;
        starts.assign(static_cast<std::size_t>(columns * rows + 1), 0);
        std::vector<std::uint32_t> cursor;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
                filed.resize(starts.back());
                cursor = starts;
            }
            for (std::uint32_t i = 0; i < chords.size(); ++i) {
                const chord& c = chords[i];
                const std::int64_t cx0 = column_of(std::min(c.a.x, c.b.x)), cx1 = column_of(std::max(c.a.x, c.b.x));
                const std::int64_t cy0 = row_of(std::min(c.a.y, c.b.y)), cy1 = row_of(std::max(c.a.y, c.b.y));
                for (std::int64_t x = cx0; x <= cx1; ++x) {
                    for (std::int64_t y = cy0; y <= cy1; ++y) {
                        const auto k = static_cast<std::size_t>(y * columns + x);
                        if (pass == 0) {
                            ++starts[k + 1];
                        } else {
                            filed[cursor[k]++] = i;
                        }
                    }
                }
            }
        }
    }

    std::int64_t column_of(double x) const {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - x0) / cell)), 0, columns - 1);
    }
    std::int64_t row_of(double y) const {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - y0) / cell)), 0, rows - 1);
    }

    // Distance from p to the nearest chord, `cap` when none lies nearer;
    // `nearest` that chord's index when one does.
    double distance(plane_point p, double cap, std::size_t& nearest) const {
        double best = cap;
        const std::int64_t reach = static_cast<std::int64_t>(std::ceil(cap / cell));
        const std::int64_t cx = static_cast<std::int64_t>(std::floor((p.x - x0) / cell));
        const std::int64_t cy = static_cast<std::int64_t>(std::floor((p.y - y0) / cell));
        for (std::int64_t x = std::max<std::int64_t>(cx - reach, 0); x <= std::min(cx + reach, columns - 1); ++x) {
            for (std::int64_t y = std::max<std::int64_t>(cy - reach, 0); y <= std::min(cy + reach, rows - 1); ++y) {
                const auto k = static_cast<std::size_t>(y * columns + x);
                for (std::uint32_t f = starts[k]; f < starts[k + 1]; ++f) {
                    const double d = distance_to_chord(p, chords[filed[f]]);
                    if (d < best) best = d, nearest = filed[f];
                }
            }
        }
        return best;
    }
};

// Points along `from` measured to `to`. A point that lies within the
// farthest distance found so far of a chord near the last point's
// nearest cannot raise it, and spares the search of the grid (built only
// when first searched).
double one_way(const std::vector<chord>& from, const std::vector<chord>& to, double cap) {
    double worst = least_told;
    std::size_t nearest = 0;
    std::optional<chord_grid> grid;
    auto measure = [&](plane_point p) {
        const std::size_t first = nearest >= near_chords ? nearest - near_chords : 0;
        const std::size_t last = std::min(nearest + near_chords + 1, to.size());
        for (std::size_t k = first; k < last; ++k) {
            if (distance_to_chord(p, to[k]) <= worst) {
                nearest = k;
                return;
            }
        }
        if (!grid) grid.emplace(to);
        worst = std::max(worst, grid->distance(p, cap, nearest));
    };
    for (const chord& c : from) {
        measure(c.a);
        measure({(c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2});
        if (worst >= cap) break;
    }
    return worst;
}

}  // namespace

double outline_distance(const piece_list& a, const piece_list& b, double cap) {
    if (a.empty() && b.empty()) return 0;
    if (a.empty() || b.empty()) return cap;
    const std::vector<chord> ca = flatten(a), cb = flatten(b);
    return std::max(one_way(ca, cb, cap), one_way(cb, ca, cap));
}

}  // namespace mivo::test
