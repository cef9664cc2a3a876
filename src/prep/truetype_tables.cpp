/*
 * Fits a font's tables to its new TrueType outlines, mostly from the box of each glyph. maxp and
 * post come back as new buffers; head and the metrics tables are changed in place through set16.
 * For vertical text the order counts: vertical_origins reads the old bearings in vmtx, so it must
 * run before set_top_bearings overwrites them.
 */
#include "prep/truetype_tables.h"

#include <algorithm>
#include <limits>

#include "ttf/sfnt_layout.h"

namespace mivo {
namespace {

// Field offsets shared by hhea and vhea, and of head.
constexpr std::size_t min_start_bearing_at = 12, min_end_bearing_at = 14, max_extent_at = 16, long_metrics_at = 34;
constexpr std::size_t head_flags_at = 16, head_box_at = 36, index_to_loc_format_at = 50, glyph_data_format_at = 52;
// Bit 1 of head's flags states that each glyph's left side bearing point lies at x = 0, which
// holds once set_side_bearings has made each bearing equal to xMin.
constexpr std::uint16_t flag_bearing_at_zero = 0x0002;

// Serves signed and unsigned fields alike, hence the wide range: -1 and 65535 both become FF FF.
// For a signed field the caller clamps with clamp16 first, since 40000 would pass here and read
// back as -25536. A field past the table's end is skipped.
void set16(byte_buffer& table, std::size_t at, std::int64_t value) {
    if (at + 2 > table.size()) return;
    value = std::clamp<std::int64_t>(value, -32768, 65535);
    table[at] = static_cast<std::uint8_t>(value >> 8);
    table[at + 1] = static_cast<std::uint8_t>(value);
}

std::int16_t signed16(bytes b, std::size_t at) { return static_cast<std::int16_t>(get_be16(b, at)); }

std::int64_t clamp16(std::int64_t v) { return std::clamp<std::int64_t>(v, -32768, 32767); }

// Where glyph g's bearing lies in hmtx or vmtx, and the advance it has.
struct metric_layout {
    std::size_t long_metrics;
    // The table starts with long_metrics records of advance and bearing, 4 bytes each, then has
    // bare 2-byte bearings. With 3 long records, glyph 1's bearing is at 4 + 2 = 6 and glyph 4's
    // at 12 + 2 = 14.
    std::size_t bearing_at(std::size_t g) const { return g < long_metrics ? 4 * g + 2 : 4 * long_metrics + 2 * (g - long_metrics); }
    std::uint16_t advance(bytes table, std::size_t g) const {
        // Glyphs after the last long record share its advance. Without the test for 0,
        // long_metrics - 1 would wrap around.
        return long_metrics == 0 ? 0 : get_be16(table, 4 * std::min(g, long_metrics - 1));
    }
};

}  // namespace

byte_buffer truetype_maxp(bytes maxp, const glyf_build& glyphs) {
    byte_buffer out;
    put_be32(out, 0x00010000);
    // The glyph count is at offset 4 in both versions of maxp, so either one can be the source.
    put_be16(out, get_be16(maxp, 4));
    put_be16(out, glyphs.max_points);
    put_be16(out, glyphs.max_contours);
    put_be16(out, 0);  // maxCompositePoints
    put_be16(out, 0);  // maxCompositeContours
    put_be16(out, 2);  // maxZones: the glyph zone and the twilight zone
    // Eight 16-bit fields after the first 16 bytes bring the table to the 32 bytes of version 1.0.
    for (int field = 0; field < 8; ++field) put_be16(out, 0);  // no instructions, no composites
    return out;
}

void set_truetype_head(byte_buffer& head, std::span<const glyph_box> boxes, bool long_offsets) {
    std::int64_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    bool any = false;
    for (const glyph_box& b : boxes) {
        if (b.empty) continue;
        // The first box that is not empty replaces the zeros instead of being compared with them:
        // a font whose glyphs start at x = 50 gets xMin 50, not 0. When every box is empty the
        // extent stays 0.
        x_min = any ? std::min<std::int64_t>(x_min, b.x_min) : b.x_min;
        y_min = any ? std::min<std::int64_t>(y_min, b.y_min) : b.y_min;
        x_max = any ? std::max<std::int64_t>(x_max, b.x_max) : b.x_max;
        y_max = any ? std::max<std::int64_t>(y_max, b.y_max) : b.y_max;
        any = true;
    }
    set16(head, head_flags_at, get_be16(head, head_flags_at) | flag_bearing_at_zero);
    set16(head, head_box_at, x_min);
    set16(head, head_box_at + 2, y_min);
    set16(head, head_box_at + 4, x_max);
    set16(head, head_box_at + 6, y_max);
    // Has to agree with the loca table that is written: 1 for 32-bit offsets, 0 for 16-bit ones.
    set16(head, index_to_loc_format_at, long_offsets ? 1 : 0);
    set16(head, glyph_data_format_at, 0);
}

byte_buffer truetype_post(bytes post) {
    constexpr std::size_t header = 32;
    if (post.size() < header) return {};
    byte_buffer out(post.begin(), post.begin() + header);
    set_be32(out, 0, 0x00030000);
    return out;
}

void set_side_bearings(byte_buffer& hmtx, byte_buffer& hhea, std::span<const glyph_box> boxes) {
    const metric_layout layout{get_be16(hhea, long_metrics_at)};
    std::int64_t min_left = std::numeric_limits<std::int64_t>::max(), min_right = min_left, max_extent = 0;
    bool any = false;
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        const glyph_box& b = boxes[g];
        // Written for empty glyphs too; they are left out only of the minima and the extent below.
        set16(hmtx, layout.bearing_at(g), b.x_min);
        if (b.empty) continue;
        const std::int64_t advance = layout.advance(hmtx, g);
        min_left = std::min<std::int64_t>(min_left, b.x_min);
        // With the left bearing equal to xMin, the right bearing is simply the advance less xMax:
        // 1000 - 950 = 50.
        min_right = std::min<std::int64_t>(min_right, advance - b.x_max);
        // `any` is needed because the largest xMax may be negative, and the starting 0 would hide
        // it.
        max_extent = any ? std::max<std::int64_t>(max_extent, b.x_max) : b.x_max;
        any = true;
    }
    // Without an outline the minima still hold the largest int64, which clamp16 would turn into
    // 32767.
    if (!any) min_left = min_right = 0;
    set16(hhea, min_start_bearing_at, clamp16(min_left));
    set16(hhea, min_end_bearing_at, clamp16(min_right));
    set16(hhea, max_extent_at, clamp16(max_extent));
}

std::vector<std::int32_t> vertical_origins(std::size_t count, bytes vorg, bytes vmtx, bytes vhea,
                                           std::span<const std::int32_t> cff_y_max) {
    std::vector<std::int32_t> origins(count);
    if (vorg.size() >= 8) {
        // VORG's default applies to each glyph that has no record of its own. Its records start at
        // offset 8, with a glyph number and a y of 2 bytes each.
        const std::int32_t fallback = signed16(vorg, 4);
        std::fill(origins.begin(), origins.end(), fallback);
        const std::size_t count = records_that_fit(vorg, 8, 4, get_be16(vorg, 6));
        for (std::size_t k = 0; k < count; ++k) {
            // The number comes from the font, so one beyond the glyph count is ignored.
            const std::size_t g = get_be16(vorg, 8 + 4 * k);
            if (g < origins.size()) origins[g] = signed16(vorg, 8 + 4 * k + 2);
        }
        return origins;
    }
    const metric_layout layout{get_be16(vhea, long_metrics_at)};
    // A glyph without an entry in cff_y_max keeps the origin 0. Otherwise an outline top of 800
    // and a bearing of 80 give the origin 880.
    for (std::size_t g = 0; g < origins.size() && g < cff_y_max.size(); ++g) {
        origins[g] = cff_y_max[g] + signed16(vmtx, layout.bearing_at(g));
    }
    return origins;
}

void set_top_bearings(byte_buffer& vmtx, byte_buffer& vhea, std::span<const glyph_box> boxes,
                      std::span<const std::int32_t> origins) {
    const metric_layout layout{get_be16(vhea, long_metrics_at)};
    std::int64_t min_top = std::numeric_limits<std::int64_t>::max(), min_bottom = min_top, max_extent = 0;
    bool any = false;
    for (std::size_t g = 0; g < boxes.size() && g < origins.size(); ++g) {
        const glyph_box& b = boxes[g];
        if (b.empty) continue;  // nothing to place: its bearing stays
        // The origin stays and the bearing gives way: with the origin at 880, a new top of 801
        // instead of 800 makes the bearing 79 instead of 80.
        const std::int64_t top = origins[g] - std::int64_t{b.y_max};
        set16(vmtx, layout.bearing_at(g), clamp16(top));
        const std::int64_t advance = layout.advance(vmtx, g);
        min_top = std::min(min_top, top);
        // The space under the glyph: advance 1000, origin 880 and yMin -80 leave 1000 - 880 - 80 =
        // 40.
        min_bottom = std::min<std::int64_t>(min_bottom, advance - origins[g] + b.y_min);
        max_extent = any ? std::max<std::int64_t>(max_extent, origins[g] - std::int64_t{b.y_min})
                         : origins[g] - std::int64_t{b.y_min};
        any = true;
    }
    if (!any) min_top = min_bottom = 0;
    set16(vhea, min_start_bearing_at, clamp16(min_top));
    set16(vhea, min_end_bearing_at, clamp16(min_bottom));
    set16(vhea, max_extent_at, clamp16(max_extent));
}

}  // namespace mivo
