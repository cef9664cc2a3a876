// The code map blocks: sizes, head, the three walkers, failures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "btron/code_map.h"
#include "btron/code_layout.h"
#include "support/sfnt_builder.h"
#include "support/stdout_capture.h"

namespace mivo::test {
namespace {

// A cmap table holding one subtable under (platform, encoding), viewed.
struct viewed_subtable {
    // Kept in the same object as the view made from it, so the bytes last as long as the view
    // does.
    byte_vector table;
    cmap_subtable view;
    encoding_record record;
};

// The defaults, platform 3 and encoding 1, mark a Unicode subtable. Tests for Shift_JIS pass 3, 2
// or 1, 1 instead.
viewed_subtable view_of(const byte_vector& subtable, std::uint16_t platform = 3, std::uint16_t encoding = 1) {
    viewed_subtable v;
    v.table = cmap_table({{platform, encoding, 0}}, {subtable});
    // A cmap subtable starts with its format number, high byte first. The selection must find a
    // subtable of just that format in the finished table.
    const std::uint16_t format = static_cast<std::uint16_t>(subtable[0] << 8 | subtable[1]);
    EXPECT_EQ(select_cmap_subtable(v.view, format, v.table, &v.record), format);
    return v;
}

struct built {
    // Starts as a failure, so a 0 can only come from the call itself.
    int result = -1;
    btroncmaptable zen, han;
    std::uint32_t zen_size = 0, han_size = 0;
    std::string out;
};

built build(const viewed_subtable& v, const conv_mode& mode) {
    built b;
    // Messages go to standard output, so the call runs inside the capture and its text is kept
    // beside the blocks for the tests to compare.
    b.out = capture_stdout([&] {
        b.result = make_btroncmaptable(mode.zen_start, mode.zen_end, &b.zen, &b.zen_size, mode.han_start,
                                       mode.han_end, &b.han, &b.han_size, v.view, v.record, mode.code_set,
                                       mode.row_width);
    });
    return b;
}

// Codes not listed keep glyph 0. A code is used as an index without a check, so it must be 0 to
// 255, and the glyph is cut to one byte.
byte_vector format0_with(std::initializer_list<std::pair<int, int>> glyphs) {
    std::array<std::uint8_t, 256> g{};
    for (auto [code, glyph] : glyphs) g[code] = static_cast<std::uint8_t>(glyph);
    return cmap_format0(g);
}

// Counts cells that no longer hold no_glyph. A cell in which glyph 0 was stored therefore counts
// as written, a difference that several of the totals below depend on.
int count_written(const btroncmaptable& block) {
    int n = 0;
    for (int i = 0; i < cell_count(block); ++i) n += get_cell(block, i) != no_glyph;
    return n;
}

TEST(CodeIndex, Examples) {
    // The index is the row difference times the row width plus the cell difference, and the latter
    // may be negative. For 0x2221 from 0x2180 it is 0x21 - 0x80 = -95: a width of 126 gives 31, a
    // width of 94 gives -1. Bits above the low 16 are dropped, as the last line shows.
    EXPECT_EQ(code_index(0x2221, 94, 0x2121), 94);
    EXPECT_EQ(code_index(0x2341, 90, 0x2121), 212);
    EXPECT_EQ(code_index(0x2180, 126, 0x2180), 0);
    EXPECT_EQ(code_index(0x2221, 126, 0x2180), 31);
    EXPECT_EQ(code_index(0x2221, 94, 0x2180), -1);
    EXPECT_EQ(code_index(0x12341, 90, 0x2121), 212);
}

// The walkers' cell writer places a code exactly where the range test
// and code_index put it: every 16-bit code, for the blocks of the modes,
// a block lower codes bypass, and ranges that hold no code though the
// block, sized by code_index, has cells.
TEST(CellWriter, PlacesEveryCodeWhereRangeAndIndexPutIt) {
    // Most cell counts are the index of the end code plus one: for 0x747E, 83 * 94 + 93 + 1 =
    // 7896. For "end before start" the range is empty, yet the index is -94 + 222 = 128, which
    // gives a block of 129 cells that must all stay untouched.
    const struct {
        const char* name;
        std::uint16_t start, end;
        int row_width;
        // Codes below this must be dropped even when they lie between start and end.
        std::uint16_t lowest;
        std::size_t cells;
    } cases[] = {
        {"JIS X 0208", 0x2121, 0x747E, 94, 0, 7896},
        {"JIS X 0208, codes from 0x100", 0x2121, 0x747E, 94, 0x100, 7896},
        {"GB2312", 0x2180, 0x61FD, 126, 0x100, 8190},
        {"KS C 5601", 0xB780, 0xFCFD, 126, 0x100, 8820},
        {"half width", 0x2121, 0x257A, 90, 0, 450},
        {"from code 0", 0x0000, 0x00FF, 16, 0, 300},
        {"up to 0xFFFF", 0xFF00, 0xFFFF, 256, 0, 256},
        {"all below the lowest", 0x0021, 0x00FE, 94, 0x100, 200},
        {"end before start", 0x2221, 0x21FF, 94, 0, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // make_unique fills the array with zeros, so a cell that nothing was placed in reads 0 and
        // not no_glyph.
        btroncmaptable block{std::make_unique<std::uint8_t[]>(block_head_size + 2 * c.cells),
                             block_head_size + 2 * c.cells};
        const block_target target{&block, c.start, c.end, c.row_width};
        const cell_writer writer(target, c.lowest);
        std::vector<int> last_code(c.cells, -1);  // the code each cell must end with
        // Codes rise, and several can share a cell: with a width of 94, 0x217F and 0x2221 both
        // have index 94. Keeping the last one matches a writer that simply overwrites.
        for (std::uint32_t code = 0; code < 0x10000; ++code) {
            const int index = code_index(code, c.row_width, c.start);
            if (code >= c.lowest && target.in_range(code) && index >= 0 && index < static_cast<int>(c.cells)) {
                last_code[index] = static_cast<int>(code);
            }
            EXPECT_EQ(writer.in_range(static_cast<std::uint16_t>(code)), code >= c.lowest && target.in_range(code))
                << std::hex << code;
            // Called for codes outside the range as well, so the writer has to drop them by
            // itself. The exclusive or gives each code a value of its own, so a cell tells which
            // code filled it.
            writer.place(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(code ^ 0x5A5A));
        }
        for (std::size_t i = 0; i < c.cells; ++i) {
            const std::uint16_t want = last_code[i] < 0 ? 0 : static_cast<std::uint16_t>(last_code[i] ^ 0x5A5A);
            ASSERT_EQ(get_cell(block, static_cast<int>(i)), want) << "cell " << i;
        }
    }
}

TEST(CodeMap, SizesAndFreshBlockInEveryMode) {
    // No code has a glyph here, so the blocks come back just as they were set up.
    const viewed_subtable v = view_of(format0_with({}));
    const struct {
        conv_mode mode;
        // 12 bytes of head and two for each cell: 7896 cells give 15804 bytes, 8190 give 16392,
        // 8820 give 17652, and the 450 half-width cells give 912.
        std::uint32_t zen_size;
    } cases[] = {{jis_mode, 15804}, {gb2312_mode, 16392}, {ksc5601_mode, 17652}};
    for (const auto& c : cases) {
        const built b = build(v, c.mode);
        ASSERT_EQ(b.result, 0);
        EXPECT_EQ(b.out, "");
        EXPECT_EQ(b.zen_size, c.zen_size);
        EXPECT_EQ(b.han_size, 912u);
        for (const btroncmaptable* block : {&b.zen, &b.han}) {
            ASSERT_EQ(block->size, block == &b.zen ? c.zen_size : 912u);
            // The 12 head bytes hold the words 256, 0 and 12, low byte first. The four after them
            // are the first two cells, still unwritten at 0xFFFF.
            const byte_vector head(block->data.get(), block->data.get() + 16);
            EXPECT_EQ(head, (byte_vector{0, 1, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
            EXPECT_EQ(count_written(*block), 0);
        }
    }
}

TEST(CodeMap, Format0PutsEachByteInBothBlocks) {
    // 0x41 becomes JIS 0x2341, two rows and 32 cells from 0x2121. That is index 2 * 94 + 32 = 220
    // in the full-width block and 2 * 90 + 32 = 212 in the half-width one.
    const built b = build(view_of(format0_with({{0x41, 36}, {0x42, 0}, {0xDD, 7}, {0x80, 9}})), jis_mode);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(get_cell(b.zen, 220), 36);  // 0x2341
    EXPECT_EQ(get_cell(b.han, 212), 36);
    EXPECT_EQ(get_cell(b.han, 442), 7);  // 0xDD: 0x2573
    EXPECT_EQ(count_written(b.zen), 2);  // glyph 0 and 0x80 place nothing
    EXPECT_EQ(count_written(b.han), 2);
    // In the KSC5601 mode no JIS code reaches the full-width range.
    const built k = build(view_of(format0_with({{0x41, 36}})), ksc5601_mode);
    // The full-width range of this mode starts at 0xB780, far above 0x2341, while the half-width
    // block is filled as in the JIS mode.
    EXPECT_EQ(count_written(k.zen), 0);
    EXPECT_EQ(get_cell(k.han, 212), 36);
}

TEST(CodeMap, Format4UnicodeCellsPerMode) {
    // Apart from U+0041, each glyph number is the index of the cell it should land in, in the JIS
    // or the KSC5601 mode. U+3042 is JIS 0x2422, so 3 * 94 + 1 = 283. U+0041 has no glyph word and
    // gets its 100 from idDelta alone.
    const byte_vector subtable = cmap_format4({{0x0041, 0x0041, 100 - 0x41, {}},
                                               {0x3042, 0x3042, 0, {283}},
                                               {0x4E00, 0x4E00, 0, {1485}},
                                               {0xAC00, 0xAC00, 0, {1410}},
                                               {0xFF21, 0xFF21, 0, {220}},
                                               {0xFFFF, 0xFFFF, 1, {}}});
    const viewed_subtable v = view_of(subtable);
    const built jis = build(v, jis_mode);
    EXPECT_EQ(get_cell(jis.han, 212), 100);
    EXPECT_EQ(get_cell(jis.zen, 220), 220);
    EXPECT_EQ(get_cell(jis.zen, 283), 283);
    EXPECT_EQ(get_cell(jis.zen, 1485), 1485);
    // U+AC00 has no place in JIS X 0208, so three of the four full-width candidates are stored.
    EXPECT_EQ(count_written(jis.zen), 3);
    EXPECT_EQ(count_written(jis.han), 1);
    const built gb = build(v, gb2312_mode);
    EXPECT_EQ(get_cell(gb.zen, 4632), 1485);
    // U+0041, which fills a half-width cell in the JIS mode, places nothing in this one.
    EXPECT_EQ(count_written(gb.han), 0);
    const built ksc = build(v, ksc5601_mode);
    EXPECT_EQ(get_cell(ksc.zen, 1410), 1410);
}

TEST(CodeMap, Format4GlyphArithmetic) {
    // U+3041..U+3043 through glyph words 100, 0, 65534 with idDelta 5;
    // U+FF21.. with idDelta -1 and idRangeOffset 0.
    const byte_vector subtable = cmap_format4({{0x3041, 0x3043, 5, {100, 0, 65534}},
                                               {0xFF21, 0xFF22, 0xFFFF, {}},
                                               {0xFFFF, 0xFFFF, 1, {}}});
    // idDelta is added modulo 65536: 100 + 5 = 105, and 65534 + 5 wraps to 3. A glyph word of 0
    // means a missing glyph and stays 0 without the delta. With idRangeOffset 0 the code itself is
    // the base, so 0xFF21 - 1 = 0xFF20.
    const built b = build(view_of(subtable), jis_mode);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2421, 94, 0x2121)), 105);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2422, 94, 0x2121)), 0);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2423, 94, 0x2121)), 3);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2341, 94, 0x2121)), 0xFF20);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2342, 94, 0x2121)), 0xFF21);
    // Five and not four, because the missing glyph of U+3042 is stored as 0.
    EXPECT_EQ(count_written(b.zen), 5);
}

TEST(CodeMap, Format4ShiftJisAndLaterSegmentsWin) {
    // Encoding 2: codes above 0xFF are Shift_JIS. 0x817F and 0x8180 share
    // JIS 0x2160; the one walked later wins, and so does a later segment.
    const byte_vector subtable = cmap_format4({{0x0041, 0x0041, 0, {11}},
                                               {0x817F, 0x8180, 0, {21, 22}},
                                               {0x889F, 0x889F, 0, {31}},
                                               {0x889F, 0x889F, 0, {32}},
                                               {0xFFFF, 0xFFFF, 1, {}}});
    const built b = build(view_of(subtable, 3, 2), jis_mode);
    // A code up to 0xFF is taken as a single byte and goes to the half-width block.
    EXPECT_EQ(get_cell(b.han, 212), 11);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2160, 94, 0x2121)), 22);
    EXPECT_EQ(get_cell(b.zen, code_index(0x3021, 94, 0x2121)), 32);
}

byte_vector format2_sjis(std::uint16_t single_glyph_41) {
    // Keys: 0x81 -> subheader 1 (0x40..0x9F, 96 entries), others 0.
    std::array<std::uint16_t, 256> keys{};
    // Format 2 keys hold the subheader's index times 8, so 8 selects subheader 1.
    keys[0x81] = 8;
    std::vector<std::uint16_t> glyphs(256, 0);
    glyphs[0x41] = single_glyph_41;
    glyphs[0x42] = 5;
    // Subheader 1's words follow the 256 single-byte words.
    for (int j = 0; j < 96; ++j) glyphs.push_back(static_cast<std::uint16_t>(j == 0 ? 0 : 1000 + j));
    // idRangeOffset counts from subheader 1's idRangeOffset field (at
    // 518 + 8 + 6) to glyph word 256 (at 518 + 16 + 512).
    const std::uint16_t ro = 16 + 512 - (8 + 6);
    // The delta 0xFFFF takes 1 from each word other than 0, so j = 1 gives 1001 - 1 = 1000.
    return cmap_format2(keys, {{0, 0, 0, 0}, {0x40, 96, 0xFFFF, ro}}, glyphs);
}

TEST(CodeMap, Format2SingleAndDoubleBytes) {
    const built b = build(view_of(format2_sjis(0), 1, 1), jis_mode);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(get_cell(b.han, 212), 0);  // word 0 stored as read
    EXPECT_EQ(get_cell(b.han, 213), 5);
    EXPECT_EQ(get_cell(b.zen, 0), 0);     // 0x8140, word 0: glyph 0
    EXPECT_EQ(get_cell(b.zen, 1), 1000);  // 0x8141, word 1001 + 0xFFFF
    // 0x817F (j 63) and 0x8180 (j 64) share 0x2160: the later one wins.
    EXPECT_EQ(get_cell(b.zen, code_index(0x2160, 94, 0x2121)), 1063);
    EXPECT_EQ(get_cell(b.zen, code_index(0x2221, 94, 0x2121)), 1094);  // 0x819F
    // The trail bytes 0x40 to 0x9F make 96 codes, and two of them share 0x2160. The glyph 0 of
    // 0x8140 is stored and counts.
    EXPECT_EQ(count_written(b.zen), 95);
}

TEST(CodeMap, Format2CodesOutsideTheModeAreDropped) {
    // GB2312: 0x819F gives JIS 0x2221, in range but in front of the block.
    const built gb = build(view_of(format2_sjis(3), 1, 1), gb2312_mode);
    ASSERT_EQ(gb.result, 0);
    EXPECT_EQ(get_cell(gb.han, 212), 3);
    for (int i = 0; i < cell_count(gb.zen); ++i) ASSERT_EQ(get_cell(gb.zen, i), no_glyph) << i;
    // Lead byte 0x81 gives only JIS rows 0x21 and 0x22, which lie below the start of this mode's
    // full-width range at 0xB780. The result is still 0: codes without a place are no failure.
    const built ksc = build(view_of(format2_sjis(3), 1, 1), ksc5601_mode);
    EXPECT_EQ(ksc.result, 0);
    EXPECT_EQ(count_written(ksc.zen), 0);
}

TEST(CodeMap, Failures) {
    viewed_subtable v = view_of(format0_with({{0x41, 1}}));
    btroncmaptable zen, han;
    // Set to 7 to show that a call refused for a null pointer leaves the sizes alone.
    std::uint32_t zen_size = 7, han_size = 7;
    std::string out = capture_stdout([&] {
        EXPECT_EQ(make_btroncmaptable(0x2121, 0x747E, nullptr, &zen_size, 0x2121, 0x257A, &han, &han_size, v.view,
                                      v.record, 0x0208, 94),
                  -1);
    });
    EXPECT_EQ(out, "# make_btroncmaptable(): brv_{zen,han}nkaku{,size} is NULL\n");
    EXPECT_EQ(zen_size, 7u);

    // Changed after the selection, so everything else about the subtable is valid and only the
    // format can cause the failure.
    v.view.format = 6;
    const built b = build(v, jis_mode);
    EXPECT_EQ(b.result, -1);
    EXPECT_EQ(b.out, "# make_btroncmaptable(): cmap format 6 is unsupported\n");
    // The size is already set when the format is refused, so a caller has to go by the result or
    // the empty data pointer and not by the size.
    EXPECT_EQ(b.zen_size, 15804u);
    EXPECT_FALSE(b.zen.data);
    EXPECT_FALSE(b.han.data);
}

TEST(CodeMap, UnknownCodeSetPlacesNothing) {
    // Two codes, and so two messages: the complaint comes once for each code, and the call still
    // returns 0 with empty blocks.
    const viewed_subtable v = view_of(cmap_format4({{0x41, 0x42, 0, {}}}));
    conv_mode odd = jis_mode;
    odd.code_set = 0x1234;
    const built b = build(v, odd);
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.out, "# bad PlatformSpecificId\n# bad PlatformSpecificId\n");
    EXPECT_EQ(count_written(b.han), 0);
}

}  // namespace
}  // namespace mivo::test
