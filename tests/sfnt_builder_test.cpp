// The test font builder and process runner, checked against the
// program's own readers: a fault here would hide faults everywhere else.
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "io/file_handle.h"
#include "support/run_mivo.h"
#include "support/sfnt_builder.h"
#include "ttf/cmap.h"
#include "ttf/font_file.h"
#include "ttf/name_table.h"

namespace mivo::test {
namespace {

using file_ptr = file_handle;

// Copies a view into a vector, because gtest can compare and print two vectors.
std::vector<std::uint8_t> as_vector(bytes b) { return {b.begin(), b.end()}; }

// Builds a font with two tables, writes it to disk and reads it back through the production
// readers, so builder and readers must agree on every offset. The asserts run from the outside in:
// directory, then tables, then the records inside them.
TEST(SfntBuilder, BuiltFontLoadsThroughTheTableReaders) {
    std::array<std::uint8_t, 256> byte_glyphs{};
    byte_glyphs[0x41] = 36;
    // The last number in each encoding record below is an index into this list, so platforms 0 and
    // 3 share the format 4 subtable and platform 1 gets format 0.
    const std::vector<byte_vector> subtables{
        cmap_format4({{0x41, 0x42, 3, {}}, {0xFFFF, 0xFFFF, 1, {}}}),
        cmap_format0(byte_glyphs),
    };
    const byte_vector cmap = cmap_table({{0, 3, 0}, {3, 1, 0}, {1, 0, 1}}, subtables);
    // The first string starts with a zero byte, so its length must be given; from a plain literal
    // it would be empty. Both records have name ID 1, and the lookup below is expected to return
    // the platform 1 text although platform 3 is listed first.
    const byte_vector name = name_table({{3, 1, 0x409, 1, std::string("\0W", 2)}, {1, 0, 0, 1, "Family"}});
    const byte_vector font = sfnt({{"cmap", cmap}, {"name", name}});

    temp_dir dir;
    const std::string path = dir.path + "/font.ttf";
    ASSERT_TRUE(write_file(path, font));
    // The round trip is checked before any parsing, so a later mismatch cannot come from writing
    // or reading the file.
    EXPECT_EQ(read_file(path), font);

    file_ptr stream(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(stream);
    offset_table header;
    const table_image directory = read_table_directory(stream.get(), header);
    ASSERT_FALSE(directory.empty());
    ASSERT_EQ(num_tables(header), 2);
    // The largest power of two not above 2 tables is 2, times 16 bytes a record makes 32.
    EXPECT_EQ(get_be16(header.bytes, 6), 32);  // searchRange
    std::uint32_t length = 0;
    const table_image loaded_name = load_table(stream.get(), directory, 2, tag_name, &length);
    EXPECT_EQ(length, name.size());
    EXPECT_EQ(as_vector(loaded_name), name);
    const table_image loaded_cmap = load_table(stream.get(), directory, 2, tag_cmap, &length);
    EXPECT_EQ(as_vector(loaded_cmap), cmap);

    std::uint16_t family_length = 0;
    const auto family = find_name_record(loaded_name, 1, &family_length);
    ASSERT_TRUE(family.has_value());
    EXPECT_EQ(std::string(family->begin(), family->end()), "Family");

    // Three records, so the first subtable starts at 4 + 3 * 8; the
    // platform 0 record comes first and wins.
    cmap_subtable view;
    encoding_record record;
    ASSERT_EQ(select_cmap_subtable(view, 4, loaded_cmap, &record), 4);
    EXPECT_EQ(platform_id(record), 0);
    EXPECT_EQ(view.start, 28u);
    // Twice the segment count: two segments, counting the closing 0xFFFF one.
    EXPECT_EQ(view.segCountX2, 4);
    EXPECT_EQ(view.length, subtables[0].size());
    // The same view is filled again, now for format 0. Its start shows that the subtables lie back
    // to back in list order: 28 plus the 32 bytes of a two-segment format 4 subtable is 60.
    ASSERT_EQ(select_cmap_subtable(view, 0, loaded_cmap, &record), 0);
    EXPECT_EQ(view.start, 28 + subtables[0].size());
    EXPECT_EQ(view.table[view.glyphIdArray + 0x41], 36);
}

// Mixes segments that use only a delta with segments that list glyphs, since the offset of a
// listing segment depends on how many segments follow it and how many glyph words come before its
// own.
TEST(SfntBuilder, Format4GlyphWordsLieWhereIdRangeOffsetPoints) {
    const std::vector<segment_entry> segments{
        {0x20, 0x22, 7, {}},
        {0x41, 0x43, 5, {100, 0, 65534}},
        {0x3042, 0x3044, 0, {7, 8, 9}},
        {0xFFFF, 0xFFFF, 1, {}},
    };
    const byte_vector cmap = cmap_table({{3, 1, 0}}, {cmap_format4(segments)});
    cmap_subtable view;
    ASSERT_EQ(select_cmap_subtable(view, 4, cmap, nullptr), 4);
    // The 12 bytes in front are the 4-byte cmap header and one 8-byte encoding record.
    EXPECT_EQ(view.length, cmap.size() - 12);
    EXPECT_EQ(view.segCountX2, 8);
    // For 4 segments: 2 * 4 = 8, log2(4) = 2, and 2 * 4 - 8 = 0 left over.
    EXPECT_EQ(view.searchRange, 8);
    EXPECT_EQ(view.entrySelector, 2);
    EXPECT_EQ(view.rangeShift, 0);

    // An offset counts from its own field. Segment 1's field is 3 fields before the glyph words,
    // so 3 * 2 = 6; segment 2's is 2 fields before them and skips segment 1's 3 words, so 4 + 6 =
    // 10. Segments without a glyph list store 0.
    const std::vector<std::uint16_t> designed_offsets{0, 6, 10, 0};
    for (std::size_t s = 0; s < segments.size(); ++s) {
        SCOPED_TRACE(s);
        const segment_entry& seg = segments[s];
        EXPECT_EQ(get_be16(cmap, view.endCode + 2 * s), seg.end);
        EXPECT_EQ(get_be16(cmap, view.startCode + 2 * s), seg.start);
        EXPECT_EQ(get_be16(cmap, view.idDelta + 2 * s), seg.delta);
        const std::size_t offset_field = view.idRangeOffset + 2 * s;
        const std::uint16_t range_offset = get_be16(cmap, offset_field);
        EXPECT_EQ(range_offset, designed_offsets[s]);
        for (std::size_t k = 0; k < seg.glyphs.size(); ++k) {
            const std::size_t word = offset_field + range_offset + 2 * k;
            // Stops before reading outside the table if a stored offset is wrong.
            ASSERT_TRUE(fits(cmap, word, 2));
            EXPECT_EQ(get_be16(cmap, word), seg.glyphs[k]);
        }
    }
    // The last glyph word ends the table.
    EXPECT_EQ(view.glyphIdArray + 2 * 6, cmap.size());
}

TEST(SfntBuilder, Format2SubheadersAndGlyphsWhereTheViewPlacesThem) {
    std::array<std::uint16_t, 256> keys{};
    // A key is the subheader's index times its 8 bytes, so 16 selects subheader 2.
    keys[0x81] = 16;
    // Subheader 2's idRangeOffset field is 2 bytes before the glyph array,
    // which first holds the 256 single-byte words of subheader 0.
    const std::uint16_t to_glyphs = 2 + 2 * 256;
    // Subheader 0's offset is 18: 2 bytes for its own field and 16 for the two subheaders after
    // it. Subheader 1 is left zero; no key points to it.
    const byte_vector sub = cmap_format2(keys, {{0, 256, 0, 18}, {}, {0x40, 2, 1, to_glyphs}},
                                         [] {
                                             // Words 0 to 255 belong to subheader 0, so subheader
                                             // 2's two glyphs are words 256 and 257.
                                             std::vector<std::uint16_t> glyphs(256, 0);
                                             glyphs.push_back(500);
                                             glyphs.push_back(501);
                                             return glyphs;
                                         }());
    const byte_vector cmap = cmap_table({{3, 2, 0}}, {sub});
    cmap_subtable view;
    ASSERT_EQ(select_cmap_subtable(view, 2, cmap, nullptr), 2);
    EXPECT_EQ(view.subheader_count, 3);
    // 518 is the 6-byte header plus 256 two-byte keys; 24 is three subheaders of 8 bytes.
    EXPECT_EQ(view.glyphIdArray, view.start + 518 + 24);
    EXPECT_EQ(view.length, sub.size());
    EXPECT_EQ(get_be16(cmap, view.subHeaderKeys + 2 * 0x81), 16);
    // The idRangeOffset field is the last word of a subheader, 6 bytes in. Adding its value to its
    // own position gives the stored words, before any idDelta is added.
    const std::size_t field = view.subHeaders + 2 * 8 + 6;
    EXPECT_EQ(get_be16(cmap, field + get_be16(cmap, field)), 500);
    EXPECT_EQ(get_be16(cmap, field + get_be16(cmap, field) + 2), 501);
}

// The last two values of a table entry replace the offset and the length in the directory, and 0
// means the real value. The data stays where it would lie anyway, which lets other tests build
// directories that disagree with the file.
TEST(SfntBuilder, DirectoryOverridesAreStoredAsGiven) {
    const byte_vector font = sfnt({{"cmap", {1, 2, 3}, 0x1000, 0}, {"name", {4, 5}, 0, 0x7777}});
    const bytes b(font);
    EXPECT_EQ(get_be32(b, 12), 0x636D6170u);
    EXPECT_EQ(get_be32(b, 12 + 8), 0x1000u);
    EXPECT_EQ(get_be32(b, 12 + 12), 3u);
    // The second record starts at 12 + 16 = 28. Table data starts at 44, after the 12-byte header
    // and two 16-byte records, and each table is padded to 4 bytes.
    EXPECT_EQ(get_be32(b, 28 + 8), 44u + 4);  // after the padded first table
    EXPECT_EQ(get_be32(b, 28 + 12), 0x7777u);
    EXPECT_EQ(font.size(), 44u + 4 + 4);
}

struct run_case {
    const char* script;
    bool in_temp_dir;
    std::string out;  // "<dir>" stands for the temp folder
    int status;
};

TEST(RunProgram, CapturesStandardOutputAndStatus) {
    // The zero byte shows that output is kept by length and not cut as a C string. The last script
    // kills its own shell, and death by a signal is reported as the negated signal number, -11 for
    // SIGSEGV.
    const std::vector<run_case> cases{
        {"echo out; exit 3", false, "out\n", 3},
        {"printf 'a\\0b'", false, std::string("a\0b", 3), 0},
        {"pwd", true, "<dir>\n", 0},
        {"kill -SEGV $$", false, "", -11},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.script);
        temp_dir dir;
        const run_result r = run_program("/bin/sh", {"-c", c.script}, c.in_temp_dir ? dir.path : "");
        std::string expected = c.out;
        // The folder's name is known only once the case runs, so the mark is replaced here.
        if (expected.rfind("<dir>", 0) == 0) expected.replace(0, 5, dir.path);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(TempDir, RemovesItsContents) {
    std::string path;
    {
        // The inner scope ends the object's life before the check below.
        temp_dir dir;
        path = dir.path;
        // With an empty path the next line would try to create a folder in the file system's root.
        ASSERT_FALSE(path.empty());
        // A file inside a subfolder makes the folder impossible to remove with a single rmdir, so
        // the removal has to go down the tree.
        ASSERT_EQ(mkdir((path + "/sub").c_str(), 0700), 0);
        ASSERT_TRUE(write_file(path + "/sub/f", {1, 2, 3}));
    }
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
}

}  // namespace
}  // namespace mivo::test
