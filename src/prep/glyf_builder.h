// TrueType glyphs from outlines of cubic (or quadratic) curves: each
// cubic segment becomes a quadratic spline, each contour turns to
// TrueType's direction, and the glyphs go one after another into a glyf
// table, with what loca, maxp, head and the metrics need of them.
#pragma once

#include <cstdint>
#include <vector>

#include "prep/change.h"
#include "prep/cubic_to_quadratic.h"

namespace mivo {

enum class point_kind : std::uint8_t { on, quadratic, cubic };

struct source_point {
    std::int64_t x = 0, y = 0;
    point_kind kind = point_kind::on;
};

// One glyph as its outline reader gives it; contour_ends holds the index
// of each contour's last point.
struct source_outline {
    std::vector<source_point> points;
    std::vector<std::size_t> contour_ends;
};

// A glyph's extent in the copy; for an empty glyph all zero.
struct glyph_box {
    std::int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    bool empty = true;
};

enum class glyph_fault {
    none,
    out_of_range,     // a coordinate, or a step between two points, leaves 16 bits
    too_many_points,  // more than a glyph can count
    glyf_too_big,     // the table would pass 4 GiB
};

struct glyf_build {
    byte_buffer glyf;                     // each glyph padded to 4 bytes
    std::vector<std::uint32_t> offsets;   // where each glyph starts, and the end
    std::vector<glyph_box> boxes;
    std::uint16_t max_points = 0, max_contours = 0;
    std::uint64_t points = 0;             // stored points of all glyphs

    // Scratch, kept between glyphs so that they allocate nothing.
    std::vector<unit_point> contour;
    std::vector<bool> contour_on;
    std::vector<unit_point> glyph_points;
    std::vector<bool> glyph_on;
    std::vector<std::uint16_t> ends;
    std::vector<unit_point> off_curve;
    byte_buffer flags, xs, ys;
};

// Appends glyph `outline`, its cubic segments within `tolerance` units.
// On a fault nothing is appended.
glyph_fault add_glyph(glyf_build& build, const source_outline& outline, double tolerance);

// Appends a glyph without outline.
void add_empty_glyph(glyf_build& build);

// The loca table of the glyphs added: short offsets (halved, 16 bits)
// when every offset fits them, long ones otherwise.
byte_buffer loca_table(const glyf_build& build, bool& long_offsets);

}  // namespace mivo
