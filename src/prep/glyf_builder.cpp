/*
 * Appends one glyph at a time to a growing glyf table, as TrueType simple glyph records. add_glyph
 * has convert_contour leave each contour as quadratic points in the scratch vectors, gathers the
 * contours in reversed direction, then packs them into flags and coordinate steps. The offset and
 * box lists grow by one per glyph, together with the table, so an index means the same glyph in
 * both. loca_table reads the offsets as they stand, so it belongs after the last glyph.
 */
#include "prep/glyf_builder.h"

#include <algorithm>

#include "ttf/sfnt_layout.h"

namespace mivo {
namespace {

constexpr std::uint8_t on_curve = 0x01, x_short = 0x02, y_short = 0x04, repeat = 0x08, x_same_or_positive = 0x10,
                       y_same_or_positive = 0x20;

bool fits16(std::int64_t v) { return v >= -32768 && v <= 32767; }

unit_point at(const source_point& p) { return {p.x, p.y}; }

// contour and contour_on grow in step, one entry each per point. Only an on-curve point can be
// dropped: an off-curve point in the same place as its neighbour still bends the curve.
void emit(glyf_build& b, unit_point p, bool on) {
    // A line of no length adds nothing to the shape.
    if (on && !b.contour.empty() && b.contour_on.back() && b.contour.back() == p) return;
    b.contour.push_back(p);
    b.contour_on.push_back(on);
}

// Contour [first, last] of the outline into b.contour, starting at an
// on-curve point, every cubic segment as a quadratic spline. False when
// the contour has cubic points but none on the curve, which no outline
// draws.
bool convert_contour(glyf_build& b, const source_outline& o, std::size_t first, std::size_t last, double tolerance) {
    b.contour.clear();
    b.contour_on.clear();
    // Both ends count, so the caller must have checked first <= last. start keeps the value n when
    // no on-curve point is found.
    const std::size_t n = last - first + 1;
    std::size_t start = n;
    for (std::size_t k = 0; k < n; ++k) {
        if (o.points[first + k].kind == point_kind::on) {
            start = k;
            break;
        }
    }
    if (start == n) {
        // All off the curve: quadratic points pass as they are.
        for (std::size_t k = 0; k < n; ++k) {
            // Points emitted before this return stay in the scratch vectors; the caller goes by
            // the result, and the next call clears them.
            if (o.points[first + k].kind == point_kind::cubic) return false;
            emit(b, at(o.points[first + k]), false);
        }
        return true;
    }
    const source_point& begin = o.points[first + start];
    emit(b, at(begin), true);
    unit_point from = at(begin);
    unit_point pending[2];
    int cubics = 0;
    // Runs to n, not n - 1, so that the last step comes back to the start and closes the final
    // segment. With n = 4 and start = 2 the points visited are 3, 0, 1, 2.
    for (std::size_t k = 1; k <= n; ++k) {
        const source_point& p = o.points[first + (start + k) % n];
        if (p.kind == point_kind::cubic) {
            if (cubics == 2) {  // three in a row: not a cubic segment; keep them as quadratic points
                emit(b, pending[0], false);
                pending[0] = pending[1];
                cubics = 1;
            }
            pending[cubics++] = at(p);
            continue;
        }
        // Only two cubic points between on-curve points make a cubic segment. A single one, or a
        // pair that runs into a quadratic point, goes out as plain quadratic control points.
        if (cubics == 2 && p.kind == point_kind::on) {
            b.off_curve.clear();
            cubic_to_quadratic(from, pending[0], pending[1], at(p), tolerance, b.off_curve);
            // In TrueType two off-curve points in a row imply an on-curve point midway between
            // them, so the spline is stored by its control points alone.
            for (const unit_point& q : b.off_curve) emit(b, q, false);
        } else {
            for (int c = 0; c < cubics; ++c) emit(b, pending[c], false);
        }
        cubics = 0;
        if (p.kind == point_kind::quadratic) {
            emit(b, at(p), false);
            continue;
        }
        from = at(p);
        // At k == n the point is the start again, which already stands at the front of the
        // contour.
        if (k < n) emit(b, from, true);
    }
    // The way back to the start, when it ended on a line of no length.
    if (b.contour.size() > 1 && b.contour_on.back() && b.contour.back() == b.contour.front()) {
        b.contour.pop_back();
        b.contour_on.pop_back();
    }
    return true;
}

// same_bit has two meanings: without short_bit the coordinate is unchanged, with it the step is
// positive. A step of 0 sets same_bit and writes nothing; 5 sets both bits and writes the byte 5;
// -5 sets short_bit alone and writes 5; 300 sets neither and writes two bytes. The step must
// already fit 16 bits.
void encode_axis(byte_buffer& out, std::uint8_t& flag, std::int64_t delta, std::uint8_t short_bit,
                 std::uint8_t same_bit) {
    if (delta == 0) {
        flag |= same_bit;
    } else if (delta > -256 && delta < 256) {
        flag |= short_bit;
        if (delta > 0) flag |= same_bit;
        out.push_back(static_cast<std::uint8_t>(delta > 0 ? delta : -delta));
    } else {
        put_be16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
    }
}

void put_signed16(byte_buffer& out, std::int64_t v) { put_be16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }

}  // namespace

// A glyph whose offset equals the next one has no data in TrueType, so repeating the table's end
// is all it takes. The leading 0 goes in with the first glyph, and offsets then holds one entry
// more than there are glyphs.
void add_empty_glyph(glyf_build& build) {
    if (build.offsets.empty()) build.offsets.push_back(0);
    build.boxes.push_back({});
    build.offsets.push_back(static_cast<std::uint32_t>(build.glyf.size()));
}

// Works in scratch until every check has passed; each fault returns before the first write to
// glyf, offsets or boxes. A contour that convert_contour refuses is left out and the rest of the
// glyph kept.
glyph_fault add_glyph(glyf_build& build, const source_outline& outline, double tolerance) {
    build.glyph_points.clear();
    build.glyph_on.clear();
    build.ends.clear();
    std::size_t first = 0;
    for (const std::size_t last : outline.contour_ends) {
        // An end that steps back or lies past the points stops the loop, which keeps the contours
        // already taken and keeps convert_contour from an underflowing length.
        if (last < first || last >= outline.points.size()) break;
        if (convert_contour(build, outline, first, last, tolerance) && !build.contour.empty()) {
            // TrueType's outer contours run clockwise, CFF's the other way.
            build.glyph_points.push_back(build.contour.front());
            build.glyph_on.push_back(build.contour_on.front());
            // The first point stays first and the others follow backwards: 0 1 2 3 becomes 0 3 2
            // 1. A contour that began on the curve still does.
            for (std::size_t k = build.contour.size(); k-- > 1;) {
                build.glyph_points.push_back(build.contour[k]);
                build.glyph_on.push_back(build.contour_on[k]);
            }
            // Point indices are stored in 16 bits and the contour count in a signed 16-bit field.
            // Checking here, before the narrowing below, also covers the casts for max_points and
            // max_contours.
            if (build.glyph_points.size() > 0xFFFF || build.ends.size() >= 0x7FFF) return glyph_fault::too_many_points;
            build.ends.push_back(static_cast<std::uint16_t>(build.glyph_points.size() - 1));
        }
        first = last + 1;
    }
    // No contour was left, so the glyph gets no header either.
    if (build.ends.empty()) {
        add_empty_glyph(build);
        return glyph_fault::none;
    }

    glyph_box box{};
    box.empty = false;
    std::int64_t x_min = build.glyph_points[0].x, x_max = x_min, y_min = build.glyph_points[0].y, y_max = y_min;
    build.flags.clear();
    build.xs.clear();
    build.ys.clear();
    unit_point previous{};
    std::uint8_t last_flag = 0;
    int run = 0;
    for (std::size_t i = 0; i < build.glyph_points.size(); ++i) {
        const unit_point p = build.glyph_points[i];
        // The steps need a test of their own: x = -20000 and x = 20000 both fit, but the step of
        // 40000 between them does not. The first point is stepped to from the origin.
        if (!fits16(p.x) || !fits16(p.y) || !fits16(p.x - previous.x) || !fits16(p.y - previous.y)) {
            return glyph_fault::out_of_range;
        }
        x_min = std::min(x_min, p.x);
        x_max = std::max(x_max, p.x);
        y_min = std::min(y_min, p.y);
        y_max = std::max(y_max, p.y);
        std::uint8_t flag = build.glyph_on[i] ? on_curve : 0;
        encode_axis(build.xs, flag, p.x - previous.x, x_short, x_same_or_positive);
        encode_axis(build.ys, flag, p.y - previous.y, y_short, y_same_or_positive);
        previous = p;
        // Four equal flags make two bytes: the first is pushed, the second marks it and adds a
        // count of 1, which the next two raise to 3. last_flag keeps the value without the repeat
        // bit, so the comparison still works. The count is one byte, hence a new flag after 255.
        if (i > 0 && flag == last_flag && run < 255) {
            // A run of equal flags: the flag once, marked, then how many more.
            if (run == 0) build.flags.back() |= repeat, build.flags.push_back(0);
            build.flags.back() = static_cast<std::uint8_t>(++run);
        } else {
            build.flags.push_back(flag);
            last_flag = flag;
            run = 0;
        }
    }
    box.x_min = static_cast<std::int16_t>(x_min);
    box.x_max = static_cast<std::int16_t>(x_max);
    box.y_min = static_cast<std::int16_t>(y_min);
    box.y_max = static_cast<std::int16_t>(y_max);

    // Ten bytes of header (contour count and box), two for each contour end, two for the
    // instruction length, then the three packed arrays.
    const std::size_t size = 10 + 2 * build.ends.size() + 2 + build.flags.size() + build.xs.size() + build.ys.size();
    // Rounds up to a multiple of 4, so 33 becomes 36. This also keeps every offset even, which the
    // halved short loca relies on.
    const std::size_t padded = (size + 3) / 4 * 4;
    if (build.glyf.size() + padded > 0xFFFFFFFFu) return glyph_fault::glyf_too_big;
    if (build.offsets.empty()) build.offsets.push_back(0);
    byte_buffer& g = build.glyf;
    put_signed16(g, static_cast<std::int64_t>(build.ends.size()));
    put_signed16(g, x_min);
    put_signed16(g, y_min);
    put_signed16(g, x_max);
    put_signed16(g, y_max);
    for (const std::uint16_t end : build.ends) put_be16(g, end);
    put_be16(g, 0);  // no instructions: CFF hints do not carry over
    g.insert(g.end(), build.flags.begin(), build.flags.end());
    g.insert(g.end(), build.xs.begin(), build.xs.end());
    g.insert(g.end(), build.ys.begin(), build.ys.end());
    g.resize(g.size() + padded - size, 0);
    build.offsets.push_back(static_cast<std::uint32_t>(g.size()));
    build.boxes.push_back(box);
    build.max_points = std::max(build.max_points, static_cast<std::uint16_t>(build.glyph_points.size()));
    build.max_contours = std::max(build.max_contours, static_cast<std::uint16_t>(build.ends.size()));
    build.points += build.glyph_points.size();
    return glyph_fault::none;
}

// Offsets never decrease, so the last one alone decides the format. 0x1FFFE is the largest that
// still fits 16 bits once halved (0xFFFF). With no glyph added the table is a single zero.
byte_buffer loca_table(const glyf_build& build, bool& long_offsets) {
    const std::uint32_t end = build.offsets.empty() ? 0 : build.offsets.back();
    long_offsets = end > 0x1FFFE;
    byte_buffer loca;
    loca.reserve(build.offsets.size() * (long_offsets ? 4 : 2));
    for (const std::uint32_t offset : build.offsets) {
        if (long_offsets) {
            put_be32(loca, offset);
        } else {
            put_be16(loca, static_cast<std::uint16_t>(offset / 2));
        }
    }
    if (build.offsets.empty()) put_be16(loca, 0);
    return loca;
}

}  // namespace mivo
