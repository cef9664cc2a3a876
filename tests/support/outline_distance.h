// How far apart two outlines lie, measured from the curves themselves:
// each outline flattened into short chords, points taken along each at
// most `step` apart, and for every point of either the distance to the
// nearest chord of the other. It knows nothing of how either was made.
#pragma once

#include <vector>

namespace mivo::test {

struct plane_point {
    double x = 0, y = 0;
};

// A segment of an outline: a line (2 points), a quadratic (3) or a cubic (4).
struct curve_piece {
    int points = 2;
    plane_point p[4];
};

// Outline pieces, contour by contour, in any order.
using piece_list = std::vector<curve_piece>;

// The greatest distance of a point of one outline from the other, in
// both directions; distances past `cap` count as `cap`. 0 for two
// empty outlines, `cap` when only one is empty. Distances under a
// quarter unit are not told apart: they count as 0.25. The time taken
// grows with the square of `cap`.
double outline_distance(const piece_list& a, const piece_list& b, double cap = 16);

}  // namespace mivo::test
