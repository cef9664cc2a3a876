#include "support/outline_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mivo::test {
namespace {

constexpr double chord_length = 2.0;  // chords this long bend from a curve by far under 0.01 unit
constexpr double cell = 8.0;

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

std::vector<chord> flatten(const piece_list& pieces) {
    std::vector<chord> chords;
    for (const curve_piece& c : pieces) {
        double polygon = 0;
        for (int k = 1; k < c.points; ++k) polygon += std::hypot(c.p[k].x - c.p[k - 1].x, c.p[k].y - c.p[k - 1].y);
        const int n = std::clamp(static_cast<int>(std::ceil(polygon / chord_length)), 1, 100000);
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
    return std::hypot(p.x - (c.a.x + t * dx), p.y - (c.a.y + t * dy));
}

std::int64_t cell_key(std::int64_t cx, std::int64_t cy) { return (cx + (1 << 20)) << 22 | (cy + (1 << 20)); }
std::int64_t cell_of(double v) { return static_cast<std::int64_t>(std::floor(v / cell)); }

// The chords of one outline filed by the grid cells their ends fall in.
struct chord_grid {
    std::vector<chord> chords;
    std::vector<std::pair<std::int64_t, std::uint32_t>> filed;  // sorted by cell

    explicit chord_grid(const piece_list& pieces) : chords(flatten(pieces)) {
        for (std::uint32_t i = 0; i < chords.size(); ++i) {
            const chord& c = chords[i];
            const std::int64_t x0 = cell_of(std::min(c.a.x, c.b.x)), x1 = cell_of(std::max(c.a.x, c.b.x));
            const std::int64_t y0 = cell_of(std::min(c.a.y, c.b.y)), y1 = cell_of(std::max(c.a.y, c.b.y));
            for (std::int64_t x = x0; x <= x1; ++x) {
                for (std::int64_t y = y0; y <= y1; ++y) filed.push_back({cell_key(x, y), i});
            }
        }
        std::sort(filed.begin(), filed.end());
    }

    // Distance from p to the nearest chord, `cap` when none lies nearer.
    double distance(plane_point p, double cap) const {
        double best = cap;
        const std::int64_t cx = cell_of(p.x), cy = cell_of(p.y), reach = static_cast<std::int64_t>(std::ceil(cap / cell));
        for (std::int64_t x = cx - reach; x <= cx + reach; ++x) {
            for (std::int64_t y = cy - reach; y <= cy + reach; ++y) {
                const std::int64_t key = cell_key(x, y);
                auto it = std::lower_bound(filed.begin(), filed.end(), std::make_pair(key, std::uint32_t{0}));
                for (; it != filed.end() && it->first == key; ++it) best = std::min(best, distance_to_chord(p, chords[it->second]));
            }
        }
        return best;
    }
};

double one_way(const chord_grid& from, const chord_grid& to, double cap) {
    double worst = 0;
    for (const chord& c : from.chords) {
        worst = std::max(worst, to.distance(c.a, cap));
        worst = std::max(worst, to.distance({(c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2}, cap));
        if (worst >= cap) break;
    }
    return worst;
}

}  // namespace

double outline_distance(const piece_list& a, const piece_list& b, double cap) {
    if (a.empty() && b.empty()) return 0;
    if (a.empty() || b.empty()) return cap;
    const chord_grid ga(a), gb(b);
    return std::max(one_way(ga, gb, cap), one_way(gb, ga, cap));
}

}  // namespace mivo::test
