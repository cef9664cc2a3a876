// Cubic curve segments as quadratic splines within a tolerance, in whole
// font units. A spline is a run of off-curve points between the cubic's
// two ends; between two off-curve points lies the on-curve point halfway
// between them, which TrueType implies and does not store.
#pragma once

#include <cstdint>
#include <vector>

namespace mivo {

struct unit_point {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const unit_point&, const unit_point&) = default;
};

// The most quadratic pieces one cubic becomes.
constexpr int max_quadratic_pieces = 100;

// Appends the off-curve points of the spline for the cubic p0 p1 p2 p3 to
// `off_curve`, none for a straight line. The spline stays within
// `tolerance` of the cubic before its points are rounded, and within
// `tolerance` + 0.5 after; where rounding would pass that, the cubic is
// cut into more pieces. Returns the number of pieces (0 for a line).
int cubic_to_quadratic(unit_point p0, unit_point p1, unit_point p2, unit_point p3, double tolerance,
                       std::vector<unit_point>& off_curve);

}  // namespace mivo
