// The planner on its own: the changes it returns, and the format 4
// subtables it builds, small and mapping exactly what they were given.
#include <gtest/gtest.h>

#include "prep/cmap_plan.h"
#include "prep/copy_check.h"
#include "prep/format4_builder.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

// Each case is built, wrapped in a cmap and read back by format4_mapping, so the bytes are judged
// by what a reader gets from them.
TEST(Format4Builder, CompactSegmentsThatMapExactly) {
    struct {
        const char* what;
        // Deltas add modulo 0x10000: 0xFFF0 reaches glyph 2 with delta 0x12, and 0x50 to 0x52
        // reach 0xFFFF, 0 and 1 with the one delta 0xFFAF.
        std::vector<std::pair<std::uint32_t, std::uint16_t>> pairs;  // code, glyph
        std::size_t segments;  // the closing one included
        // 16 bytes, 8 for each segment and 2 for each glyph array word: two segments with three
        // words make 16 + 16 + 6 = 38.
        std::size_t length;
    } cases[] = {
        {"empty", {}, 1, 24},
        {"one_delta_run", {{0x41, 5}, {0x42, 6}, {0x43, 7}}, 2, 32},
        {"neighbours_share_an_array", {{0x41, 9}, {0x42, 3}, {0x43, 70}}, 2, 38},
        {"far_apart_stay_deltas", {{0x41, 9}, {0x3000, 3}}, 3, 40},
        // An array word 0 maps its code to glyph 0: a gap is no cheaper
        // to bridge than to leave between two segments.
        {"gap_left_between_segments", {{0x41, 9}, {0x43, 3}}, 3, 40},
        {"arrays_either_side_of_a_gap", {{0x41, 9}, {0x42, 3}, {0x44, 70}, {0x45, 20}}, 3, 48},
        {"glyph_zero_by_delta", {{0x41, 0}, {0x42, 1}}, 2, 32},
        {"glyph_zero_in_an_array", {{0x41, 9}, {0x42, 0}, {0x43, 70}}, 2, 38},
        {"delta_wraps_past_ffff", {{0xFFF0, 2}, {0xFFF1, 3}}, 2, 32},
        {"delta_run_through_glyph_zero", {{0x50, 0xFFFF}, {0x51, 0}, {0x52, 1}}, 2, 32},
        {"last_code_left_to_the_closing_segment", {{0xFFFE, 4}, {0xFFFF, 5}}, 2, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bmp_mapping glyphs(bmp_size, unmapped);
        for (const auto& [code, glyph] : c.pairs) glyphs[code] = glyph;
        byte_buffer out;
        EXPECT_EQ(build_format4(glyphs, out), c.segments);
        EXPECT_EQ(out.size(), c.length);
        const byte_vector cmap = cmap_table({{3, 1, 0}}, {byte_vector(out.begin(), out.end())});
        const std::vector<std::uint32_t> mapped = format4_mapping(cmap);
        // The closing segment maps 0xFFFF to glyph 0 whatever the case asked for. Set only after
        // the build, which must see the case's own value.
        glyphs[0xFFFF] = 0;
        for (std::uint32_t u = 0; u < 0x10000; ++u) ASSERT_EQ(mapped[u], glyphs[u]) << u;
    }
}

TEST(Format4Builder, AMappingTooLargeIsRefused) {
    bmp_mapping glyphs(bmp_size, unmapped);
    // Neighbouring codes never get neighbouring glyphs, so no delta run forms. As array words the
    // 65535 glyphs alone take 131070 bytes, more than the 16-bit length field can state. The
    // product stays below 2^32.
    for (std::uint32_t u = 0; u < 0xFFFF; ++u) glyphs[u] = static_cast<std::uint16_t>((u * 40503u) % 65521 + 1);
    byte_buffer out{1, 2};
    // 0 can only mean a refusal, since even an empty mapping has its closing segment.
    EXPECT_EQ(build_format4(glyphs, out), 0u);
    EXPECT_EQ(out, (byte_buffer{1, 2})) << "nothing is appended";
}

// The (0,3) and (3,0) records share one format 4 subtable, and (0,5) has the format 14 one. The
// kinds are compared in order, and a single (3,1) record must be left.
TEST(CmapPlan, ReturnsTheChangesItMakes) {
    const byte_vector f4 = cmap_format4_of({{0x41, 0x5A, 3}});
    const byte_vector cmap =
        cmap_table({{0, 3, 0}, {0, 5, 1}, {3, 0, 0}}, {f4, cmap_format14()});
    byte_buffer out;
    change_list changes;
    ASSERT_EQ(plan_cmap(cmap, out, changes), cmap_fault::none);
    std::vector<change_kind> kinds;
    for (const change& c : changes) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<change_kind>{change_kind::record_refiled, change_kind::record_dropped,
                                               change_kind::record_dropped}));
    EXPECT_FALSE(mivo_converts(cmap));
    EXPECT_TRUE(mivo_converts(byte_vector(out.begin(), out.end())));
    EXPECT_EQ(to_string(cmap_records(byte_vector(out.begin(), out.end()))), "(3,1)4 ");

    byte_buffer none;
    change_list nothing;
    // A cmap with only a (1,0) record gives the planner nothing to build from, and the output must
    // stay empty.
    EXPECT_EQ(plan_cmap(cmap_table({{1, 0, 0}}, {cmap_format0({})}), none, nothing), cmap_fault::no_unicode);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace mivo::test
