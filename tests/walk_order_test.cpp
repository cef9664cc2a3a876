// The walkers against the straightforward walk of the same subtable, on
// overlapping, wrapping and truncated subtables where the order of writes
// decides the result.
#include <gtest/gtest.h>

#include <random>

#include "btron/code_map.h"
#include "support/reference_walk.h"
#include "support/sfnt_builder.h"

namespace mivo::test {
namespace {

std::vector<std::uint16_t> cells_of(const btroncmaptable& block) {
    std::vector<std::uint16_t> cells(cell_count(block));
    for (int i = 0; i < cell_count(block); ++i) cells[i] = get_cell(block, i);
    return cells;
}

// Converts the first subtable of `table` in every mode and compares.
void expect_same_as_reference(const byte_vector& table, const std::string& what) {
    cmap_subtable view;
    encoding_record record;
    if (!build_cmap_view(table, subtable_offset(cmap_record(table, 0)), view)) return;  // not viewable: nothing to walk
    record = cmap_record(table, 0);
    for (const conv_mode& mode : {jis_mode, gb2312_mode, ksc5601_mode}) {
        btroncmaptable zen, han;
        std::uint32_t zen_size = 0, han_size = 0;
        ASSERT_EQ(make_btroncmaptable(mode.zen_start, mode.zen_end, &zen, &zen_size, mode.han_start, mode.han_end,
                                      &han, &han_size, view, record, mode.code_set, mode.row_width),
                  0);
        const reference_blocks expected = reference_walk(view, record, mode);
        ASSERT_EQ(cells_of(zen), expected.zen) << what << " mode " << std::hex << mode.code_set;
        ASSERT_EQ(cells_of(han), expected.han) << what << " mode " << std::hex << mode.code_set;
    }
}

TEST(WalkOrder, OverlappingFormat4Segments) {
    // Every segment covers the whole code space, some through glyph words
    // that run off the end of the table, so earlier segments show through.
    std::vector<segment_entry> segments;
    for (int s = 0; s < 6; ++s) segments.push_back({0x0000, 0xFFFF, static_cast<std::uint16_t>(s * 7), {}});
    segments.push_back({0x3000, 0x30FF, 3, {1, 2, 3, 0, 5}});  // glyph words for 5 codes only, then the table ends
    for (std::uint16_t encoding : {1, 2}) {
        raw_format4 raw;
        const std::size_t n = segments.size();
        raw.seg_count_x2 = static_cast<std::uint16_t>(2 * n);
        for (std::size_t s = 0; s < n; ++s) {
            raw.end_code.push_back(segments[s].end);
            raw.start_code.push_back(segments[s].start);
            raw.id_delta.push_back(segments[s].delta);
            raw.id_range_offset.push_back(segments[s].glyphs.empty() ? 0 : 2);
        }
        raw.glyph_words = segments.back().glyphs;
        expect_same_as_reference(cmap_table({{3, encoding, 0}}, {cmap_format4_raw(raw)}), "overlap");
    }
}

TEST(WalkOrder, Format2SubheadersSharedAndWrapping) {
    // Every high byte leads to one of two subheaders whose entries run past
    // 0xFFFF and wrap; words beyond the table place nothing.
    std::array<std::uint16_t, 256> keys{};
    for (int i = 1; i < 256; ++i) keys[i] = static_cast<std::uint16_t>(i % 3 == 0 ? 8 : 16);
    keys[0x41] = 0;
    std::vector<std::uint16_t> glyphs(3000);
    for (std::size_t g = 0; g < glyphs.size(); ++g) glyphs[g] = static_cast<std::uint16_t>(g * 13 % 701);
    const std::vector<subheader_entry> subheaders = {
        {0, 0, 0, 0}, {0x40, 65535, 0xFFFF, 2}, {0xF0, 700, 9, 100}};
    expect_same_as_reference(cmap_table({{3, 2, 0}}, {cmap_format2(keys, subheaders, glyphs)}), "format2");
}

// Smaller instances of the subtables that would make a code-by-code walk
// quadratic: many segments over the whole code space, and every high
// byte leading to a subheader of 65535 entries.
TEST(WalkOrder, HostileSubtables) {
    raw_format4 raw;
    const unsigned n = 300;
    raw.seg_count_x2 = static_cast<std::uint16_t>(2 * n);
    for (unsigned s = 0; s < n; ++s) {
        raw.start_code.push_back(0x0000);
        raw.end_code.push_back(0xFFFF);
        raw.id_delta.push_back(static_cast<std::uint16_t>(s * 977));
        // Every third segment reads glyph words: the array's first words
        // for the last segments, nothing at all for most of them.
        raw.id_range_offset.push_back(s % 3 ? 0 : static_cast<std::uint16_t>(2 * (n - s)));
    }
    for (unsigned g = 0; g < 5000; ++g) raw.glyph_words.push_back(static_cast<std::uint16_t>(g % 3 ? g : 0));
    for (std::uint16_t encoding : {1, 2}) {
        expect_same_as_reference(cmap_table({{3, encoding, 0}}, {cmap_format4_raw(raw)}), "format4 hostile");
    }

    std::array<std::uint16_t, 256> keys{};
    for (int i = 1; i < 256; ++i) keys[i] = static_cast<std::uint16_t>(8 * (1 + i % 2));
    std::vector<std::uint16_t> glyphs(20000);
    for (std::size_t g = 0; g < glyphs.size(); ++g) glyphs[g] = static_cast<std::uint16_t>(g * 7 + 1);
    const std::vector<subheader_entry> subheaders = {{0, 0, 0, 0}, {0, 65535, 5, 8}, {0x40, 65535, 0, 0}};
    for (std::uint16_t encoding : {1, 2}) {
        expect_same_as_reference(cmap_table({{3, encoding, 0}}, {cmap_format2(keys, subheaders, glyphs)}),
                                 "format2 hostile");
    }
}

TEST(WalkOrder, RandomSubtables) {
    std::mt19937 random(20261224);
    auto word = [&](unsigned limit) { return static_cast<std::uint16_t>(random() % limit); };
    for (int round = 0; round < 60; ++round) {
        raw_format4 raw;
        const unsigned n = 1 + random() % 12;
        raw.seg_count_x2 = static_cast<std::uint16_t>(2 * n + (round % 5 == 0));
        for (unsigned s = 0; s < n; ++s) {
            const std::uint16_t start = round % 2 ? word(65536) : static_cast<std::uint16_t>(0x3000 + word(0x400));
            raw.start_code.push_back(start);
            raw.end_code.push_back(static_cast<std::uint16_t>(std::min(0xFFFF, start + word(600))));
            raw.id_delta.push_back(word(65536));
            raw.id_range_offset.push_back(random() % 2 ? 0 : word(3000));
        }
        for (unsigned g = word(2000); g > 0; --g) raw.glyph_words.push_back(word(65536));
        expect_same_as_reference(cmap_table({{3, static_cast<std::uint16_t>(1 + round % 2), 0}}, {cmap_format4_raw(raw)}),
                                 "format4 round " + std::to_string(round));

        std::array<std::uint16_t, 256> keys{};
        std::vector<subheader_entry> subheaders(1 + random() % 5);
        for (auto& k : keys) k = random() % 3 ? 0 : static_cast<std::uint16_t>(8 * (random() % subheaders.size()) + random() % 8);
        for (auto& s : subheaders) s = {word(256), word(random() % 2 ? 300 : 65535), word(65536), word(4000)};
        std::vector<std::uint16_t> glyphs(word(2000));
        for (auto& g : glyphs) g = word(65536);
        expect_same_as_reference(cmap_table({{1, 1, 0}}, {cmap_format2(keys, subheaders, glyphs)}),
                                 "format2 round " + std::to_string(round));
    }
}

}  // namespace
}  // namespace mivo::test
