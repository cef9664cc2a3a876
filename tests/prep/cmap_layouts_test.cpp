// Fonts with every cmap layout mivo-prep meets, copied by the program:
// the report, the copy's records, its Unicode mapping, its layout and
// checksums, the tables kept, and mivo converting it in every mode.
#include <gtest/gtest.h>

#include "prep/copy_check.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

// The Unicode mapping of the fixtures: ASCII letters, kana, a kanji run,
// and a lone character beyond the BMP in the 32-bit formats.
const std::vector<group_entry> bmp_groups{{0x41, 0x5A, 3}, {0x3042, 0x3093, 40}, {0x4E00, 0x4E05, 300},
                                          {0x65E5, 0x65E5, 17}};
// The pair beyond the BMP gets glyphs 400 and 401. Format 4 holds 16-bit codes, so this group
// cannot appear in a (3,1) subtable built from a 32-bit one, and the mapping test therefore
// expects just bmp_groups.
std::vector<group_entry> full_groups() {
    std::vector<group_entry> groups = bmp_groups;
    groups.push_back({0x20000, 0x20001, 400});
    return groups;
}

byte_vector f4() { return cmap_format4_of(bmp_groups); }
byte_vector f12() { return cmap_format12(full_groups()); }
// Follows the first group of bmp_groups, from A as glyph 3 to Z as glyph 28, so the byte and
// Unicode subtables agree on the letters. The other 230 codes stay at glyph 0.
byte_vector mac_f0() {
    std::array<std::uint8_t, 256> glyphs{};
    for (int c = 0x41; c <= 0x5A; ++c) glyphs[c] = static_cast<std::uint8_t>(c - 0x41 + 3);
    return cmap_format0(glyphs);
}
// The 0xFFFF segment is the closing one that format 4 requires.
byte_vector symbol_f4() { return cmap_format4({{0xF020, 0xF07E, 1}, {0xFFFF, 0xFFFF, 1}}); }

// The what string becomes part of the test name, so it must be unique and hold just letters,
// digits and underscores. The test body also compares it with format13_platform0 to choose the
// expected glyphs, so renaming that case means changing both places. Report lines are given
// without their leading "* ", in the order prep prints them.
struct layout_case {
    const char* what;
    byte_vector cmap;
    std::vector<std::string> report;      // lines after the path line, before "* wrote"
    std::vector<record_info> records;     // of the copy
};

// Input records are platform, encoding and an index into the list of subtables, so two records
// with one index share a subtable. Expected records end in the subtable's format instead: {3, 1,
// 1} going in and {3, 1, 4} coming out are the same record.
std::vector<layout_case> layout_cases() {
    // The built subtables have 5 segments: the four groups of bmp_groups plus the closing 0xFFFF.
    // Expected records stand in order of platform, then encoding; records_unsorted lists its input
    // backwards to check that the copy sorts them.
    return {
        {"already_convertible", cmap_table({{1, 0, 0}, {3, 1, 1}}, {mac_f0(), f4()}),
         {"mivo converts this font as it is"}, {{1, 0, 0}, {3, 1, 4}}},
        {"platform0_first", cmap_table({{0, 3, 0}, {3, 1, 1}}, {f4(), f4()}),
         {"dropped record (0,3) format 4: the (3,1) subtable serves"}, {{3, 1, 4}}},
        {"platform0_only", cmap_table({{0, 3, 0}}, {f4()}), {"re-filed record (0,3) format 4 under (3,1)"},
         {{3, 1, 4}}},
        {"shared_subtable", cmap_table({{0, 3, 0}, {1, 0, 1}, {3, 1, 0}}, {f4(), mac_f0()}),
         {"dropped record (0,3) format 4: the (3,1) subtable serves"}, {{1, 0, 0}, {3, 1, 4}}},
        {"format12_windows", cmap_table({{3, 10, 0}}, {f12()}),
         {"built a (3,1) format 4 subtable of 5 segments from record (3,10) format 12"}, {{3, 1, 4}, {3, 10, 12}}},
        {"format12_platform0", cmap_table({{0, 4, 0}}, {f12()}),
         {"re-filed record (0,4) format 12 under (3,10)",
          "built a (3,1) format 4 subtable of 5 segments from record (0,4) format 12"},
         {{3, 1, 4}, {3, 10, 12}}},
        {"format13_platform0", cmap_table({{0, 6, 0}}, {cmap_format12(full_groups(), 13)}),
         {"re-filed record (0,6) format 13 under (3,10)",
          "built a (3,1) format 4 subtable of 5 segments from record (0,6) format 13"},
         {{3, 1, 4}, {3, 10, 13}}},
        {"platform0_format12_beside_windows", cmap_table({{0, 3, 0}, {0, 4, 1}, {3, 10, 1}}, {f4(), f12()}),
         {"re-filed record (0,3) format 4 under (3,1)", "dropped record (0,4) format 12: the (3,10) subtable serves"},
         {{3, 1, 4}, {3, 10, 12}}},
        {"variation_sequences", cmap_table({{0, 3, 0}, {0, 5, 1}, {3, 1, 0}}, {f4(), cmap_format14()}),
         {"dropped record (0,3) format 4: the (3,1) subtable serves",
          "dropped record (0,5) format 14: variation sequences have no other home"},
         {{3, 1, 4}}},
        {"format4_before_unicode", cmap_table({{1, 0, 0}, {3, 0, 1}, {3, 1, 2}}, {f4(), symbol_f4(), f4()}),
         {"dropped record (1,0) format 4: mivo would take it before the (3,1) one",
          "dropped record (3,0) format 4: mivo would take it before the (3,1) one"},
         {{3, 1, 4}}},
        {"records_unsorted", cmap_table({{3, 10, 0}, {3, 1, 1}, {1, 0, 2}}, {f12(), f4(), mac_f0()}),
         {"mivo converts this font as it is"}, {{1, 0, 0}, {3, 1, 4}, {3, 10, 12}}},
        {"subtable_past_the_end",
         cmap_table({{3, 1, 0, true, 0x7FFF0}, {0, 3, 0}}, {f4()}),
         {"dropped record (3,1) format ?: its subtable does not fit the table",
          "re-filed record (0,3) format 4 under (3,1)"},
         {{3, 1, 4}}},
        {"platform2_and_unknown", cmap_table({{2, 1, 0}, {3, 1, 1}}, {mac_f0(), f4()}),
         {"mivo converts this font as it is", "dropped record (2,1) format 0: only platforms 1 and 3 are kept"},
         {{3, 1, 4}}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// layout_case. Without it a failure would print the bytes of the struct.
void PrintTo(const layout_case& c, std::ostream* out) { *out << c.what; }

// The instantiation below runs this suite as Fonts/CmapLayouts, which keeps it apart from the
// plain TEST cases that use the name CmapLayouts.
class CmapLayouts : public testing::TestWithParam<layout_case> {};

TEST_P(CmapLayouts, CopyMapsTheSameAndConverts) {
    const layout_case& c = GetParam();
    const temp_dir dir;
    // The Macintosh family name keeps prep from reporting on the name table, and the DSIG table
    // gives it one table to drop, so the same closing lines fit all the cases.
    const byte_vector font = full_font(c.cmap, {{1, 0, 0, 1, "Fixture"}}, {{"DSIG", byte_vector(8, 1)}});
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", font));
    const run_result run = run_prep({"f.ttf"}, dir.path);
    std::string expected = "* \"f.ttf\"\n";
    for (const std::string& line : c.report) expected += "* " + line + "\n";
    expected += "* dropped table DSIG: its signature no longer matches\n* wrote \"f-bt.ttf\"\n";
    EXPECT_EQ(run.status, 0);
    // Comparing the whole output also catches a line too many or two lines in the wrong order.
    EXPECT_EQ(run.out, expected);

    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    const sfnt_directory copied = expect_valid_copy(copy);
    EXPECT_EQ(expect_tables_kept(font, 0, copy), 2u);  // head and glyf
    const byte_vector cmap = table_of(copy, copied, "cmap");
    EXPECT_EQ(to_string(cmap_records(cmap)), to_string(c.records));

    const std::vector<std::uint16_t> glyphs = format4_glyphs(cmap);
    // Glyph 0 stands for a character without a glyph, so codes outside the groups must stay
    // unmapped in the copy too.
    std::vector<std::uint16_t> expected_glyphs(0x10000, 0);
    for (const group_entry& g : bmp_groups) {
        // Group ends are inclusive. A format 13 group gives all its characters one glyph, so Z
        // expects 3 there; elsewhere the glyph rises with the code, and Z expects 3 + 25 = 28.
        for (std::uint32_t u = g.start; u <= g.end; ++u) {
            expected_glyphs[u] = static_cast<std::uint16_t>(std::string(c.what) == "format13_platform0"
                                                                ? g.glyph
                                                                : g.glyph + (u - g.start));
        }
    }
    // Counting the differences gives one failure line instead of up to 65,535.
    std::size_t mismatches = 0;
    // The loop stops short of 0xFFFF, the code of the closing segment, which is no character.
    for (std::uint32_t u = 0; u < 0xFFFF; ++u) mismatches += glyphs[u] != expected_glyphs[u];
    EXPECT_EQ(mismatches, 0u);

    for (const char* option : {"", "-gb", "-ksc"}) {
        std::vector<std::string> args{"f-bt.ttf"};
        // The empty string stands for the default mode and must not reach mivo as an argument of
        // its own.
        if (*option) args.push_back(option);
        const run_result converted = run_mivo(args, dir.path);
        EXPECT_EQ(converted.status, 0) << option << "\n" << converted.out;
        EXPECT_EQ(converted.out.find("# "), std::string::npos) << converted.out;
    }
}

// The generator replaces the default numbering, so a case runs as
// Fonts/CmapLayouts.CopyMapsTheSameAndConverts/shared_subtable and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Fonts, CmapLayouts, testing::ValuesIn(layout_cases()),
                         [](const testing::TestParamInfo<layout_case>& info) { return info.param.what; });

TEST(CmapLayouts, KeptSubtableIsByteForByte) {
    const temp_dir dir;
    const byte_vector subtable = f4();
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(cmap_table({{0, 3, 0}}, {subtable}), {})));
    ASSERT_EQ(run_prep({"f.ttf"}, dir.path).status, 0);
    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    const byte_vector cmap = table_of(copy, read_directory(copy), "cmap");
    // A cmap table with one record has 4 bytes of header and 8 of record, so the subtable starts
    // at byte 12. The size is asserted first because std::equal would otherwise read past the end
    // of a shorter copy.
    ASSERT_EQ(cmap.size(), 12 + subtable.size());
    EXPECT_TRUE(std::equal(subtable.begin(), subtable.end(), cmap.begin() + 12));
}

// mivo reads a format 4 subtable's glyph words up to the end of the
// table, whatever its length field says: the copy must give mivo the
// same words, and no more.
raw_format4 letters_with_glyph_words(std::size_t words) {
    // Two segments, the letters and the closing 0xFFFF. The range offset 4 counts bytes from its
    // own place, past the two offset words, to the first glyph word: A reads word 0, glyph 3, and
    // Z reads word 25, glyph 28. All the letters thus need 26 words. The closing segment has delta
    // 1, which wraps 0xFFFF round to glyph 0.
    raw_format4 f;
    f.seg_count_x2 = 4;
    f.end_code = {0x5A, 0xFFFF};
    f.start_code = {0x41, 0xFFFF};
    f.id_delta = {0, 1};
    f.id_range_offset = {4, 0};
    for (std::size_t i = 0; i < words; ++i) f.glyph_words.push_back(static_cast<std::uint16_t>(3 + i));
    return f;
}

TEST(CmapLayouts, MivoConvertsTheCopyAsItConvertsTheOriginal) {
    // The fixed part with two segments takes 32 bytes and the 26 words another 52, so the true
    // length is 84. A length of 30 ends before the last range offset, and a copy cut to it would
    // lose all the glyph words.
    raw_format4 short_length = letters_with_glyph_words(26);
    short_length.length = 30;
    struct {
        const char* what;
        byte_vector cmap;
    } cases[] = {
        {"length_field_too_small", cmap_table({{1, 0, 1}, {3, 1, 0}}, {cmap_format4_raw(short_length), mac_f0()})},
        {"glyph_words_cut_by_the_table_end",
         cmap_table({{1, 0, 0}, {3, 1, 1}}, {mac_f0(), cmap_format4_raw(letters_with_glyph_words(9))})},
    };
    // In the second case the 9 words serve A to I, and the words for J to Z would lie past the end
    // of the table. The subtable must stay last in the copy: bytes added after it would be read as
    // glyphs for J onwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(c.cmap, {{1, 0, 0, 1, "Fixture"}})));
        ASSERT_EQ(run_mivo({"f.ttf"}, dir.path).status, 0);
        ASSERT_EQ(run_prep({"f.ttf"}, dir.path).status, 0);
        ASSERT_EQ(run_mivo({"f-bt.ttf"}, dir.path).status, 0);
        // Both fonts are converted in one directory under different stems, and equal output files
        // show that mivo read the same words from each.
        EXPECT_EQ(read_file(dir.path + "/f.zen"), read_file(dir.path + "/f-bt.zen"));
        EXPECT_EQ(read_file(dir.path + "/f.han"), read_file(dir.path + "/f-bt.han"));
        const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
        expect_valid_copy(copy);
        EXPECT_EQ(format4_glyphs(table_of(copy, read_directory(copy), "cmap")), format4_glyphs(c.cmap));
    }
}

// Shift_JIS and single-byte fonts have no Unicode mapping to file anew,
// but mivo converts them as they stand: the copy keeps their cmap whole.
TEST(CmapLayouts, FontsWithoutUnicodeThatMivoConvertsKeepTheirCmap) {
    // The first case files the Unicode fixture under the Shift_JIS encoding. Its codes need not
    // make sense as Shift_JIS, since the test just compares the copy's conversion with the
    // original's.
    struct {
        const char* what;
        byte_vector cmap;
    } cases[] = {
        {"shift_jis_format4", cmap_table({{3, 2, 0}}, {f4()})},
        {"single_byte_only", cmap_table({{1, 0, 0}}, {mac_f0()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(c.cmap, {{1, 0, 0, 1, "Fixture"}})));
        const run_result run = run_prep({"f.ttf"}, dir.path);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "* \"f.ttf\"\n* mivo converts this font as it is\n"
                           "* kept the cmap table as it is: it has no Unicode mapping\n* wrote \"f-bt.ttf\"\n");
        const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
        expect_valid_copy(copy);
        // The whole table is compared, records and subtables together, because here nothing may be
        // re-filed or sorted.
        EXPECT_EQ(table_of(copy, read_directory(copy), "cmap"), c.cmap);
        ASSERT_EQ(run_mivo({"f.ttf"}, dir.path).status, 0);
        ASSERT_EQ(run_mivo({"f-bt.ttf"}, dir.path).status, 0);
        EXPECT_EQ(read_file(dir.path + "/f.zen"), read_file(dir.path + "/f-bt.zen"));
        EXPECT_EQ(read_file(dir.path + "/f.han"), read_file(dir.path + "/f-bt.han"));
    }
}

TEST(CmapLayouts, ABuiltRecordPastTheCountDropsTheLastOther) {
    // The count field has 16 bits, so 65,535 records fill it. They share one format 12 subtable,
    // from which prep builds a (3,1) record; that would be number 65,536, so one (3,10) record has
    // to go.
    const std::vector<cmap_record_entry> records(0xFFFF, cmap_record_entry{3, 10, 0});
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(cmap_table(records, {f12()}), {{1, 0, 0, 1, "F"}})));
    const run_result run = run_prep({"f.ttf"}, dir.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("* dropped 1 records past the 65,535 a cmap table can list\n"), std::string::npos);
    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    const std::vector<record_info> copied = cmap_records(table_of(copy, expect_valid_copy(copy), "cmap"));
    // The size is asserted before front() is used. The built record sorts ahead of the (3,10)
    // ones, so it must come first.
    ASSERT_EQ(copied.size(), 0xFFFFu);
    EXPECT_EQ(copied.front(), (record_info{3, 1, 4}));
    EXPECT_EQ(run_mivo({"f-bt.ttf"}, dir.path).status, 0);
}

}  // namespace
}  // namespace mivo::test
