// mivo-prep --windows-forms on small fonts: which characters are filled
// and from where, the report, the rebuilt format 4 and format 12
// subtables, mivo's cells, and copies that need no fill left as without
// the option.
#include <gtest/gtest.h>

#include <map>

#include "code/unicode.h"
#include "prep/cmap_plan.h"
#include "prep/copy_check.h"
#include "prep/format4_builder.h"
#include "support/btron_cells.h"
#include "support/font_builder.h"
#include "support/prep_seeds.h"

namespace mivo::test {
namespace {

// Letters, and a kanji, around the characters under test.
const std::vector<group_entry> letters{{0x41, 0x5A, 3}, {0x4E00, 0x4E05, 300}};

std::vector<group_entry> with(std::vector<group_entry> extra) {
    std::vector<group_entry> groups = letters;
    groups.insert(groups.end(), extra.begin(), extra.end());
    std::sort(groups.begin(), groups.end(), [](const group_entry& a, const group_entry& b) { return a.start < b.start; });
    return groups;
}

// Every Windows form, glyphs 60 on, and none of the standard forms.
std::vector<group_entry> every_windows_form() {
    std::vector<group_entry> groups;
    std::uint32_t glyph = 60;
    for (const windows_form& f : windows_forms()) groups.push_back({f.windows, f.windows, glyph++});
    return with(groups);
}

struct fill_case {
    const char* what;
    byte_vector cmap;
    std::vector<group_entry> mapping;  // the original's BMP mapping
    std::vector<std::pair<std::uint32_t, std::uint16_t>> fills;  // code point, glyph, in report order
    std::vector<std::string> fill_report;  // the lines the option adds, before "* wrote"
    std::pair<std::string, std::string> changed{};  // a line of the plain report that differs, and how
};

const char nothing[] = "filled no character from its Windows form";

std::vector<fill_case> fill_cases() {
    const auto only_standard = with({{0x301C, 0x301C, 40}});
    const auto only_windows = with({{0xFF5E, 0xFF5E, 50}});
    const auto both = with({{0x301C, 0x301C, 40}, {0xFF5E, 0xFF5E, 50}});
    const auto forms = every_windows_form();
    const auto two = with({{0x2225, 0x2225, 70}, {0xFF5E, 0xFF5E, 50}});
    std::vector<std::pair<std::uint32_t, std::uint16_t>> every_fill;
    std::vector<std::string> every_line;
    std::uint16_t glyph = 60;
    for (const windows_form& f : windows_forms()) {
        every_fill.push_back({f.standard, glyph++});
        char line[80];
        std::snprintf(line, sizeof line, "mapped U+%04X to the glyph of U+%04X (its Windows form)",
                      static_cast<unsigned>(f.standard), static_cast<unsigned>(f.windows));
        every_line.push_back(line);
    }
    const std::string wave = "mapped U+301C to the glyph of U+FF5E (its Windows form)";
    const std::string bar = "mapped U+2016 to the glyph of U+2225 (its Windows form)";
    return {
        {"standard_form_only", cmap_table({{3, 1, 0}}, {cmap_format4_of(only_standard)}), only_standard, {}, {nothing}},
        {"windows_form_only", cmap_table({{3, 1, 0}}, {cmap_format4_of(only_windows)}), only_windows, {{0x301C, 50}},
         {wave}},
        {"both_forms_standard_kept", cmap_table({{3, 1, 0}}, {cmap_format4_of(both)}), both, {}, {nothing}},
        {"neither_form", cmap_table({{3, 1, 0}}, {cmap_format4_of(letters)}), letters, {}, {nothing}},
        {"every_windows_form", cmap_table({{3, 1, 0}}, {cmap_format4_of(forms)}), forms, every_fill, every_line},
        {"format4_beside_format12", cmap_table({{3, 1, 0}, {3, 10, 1}}, {cmap_format4_of(two), cmap_format12(two)}),
         two, {{0x301C, 50}, {0x2016, 70}}, {wave, bar}},
        {"refiled_platform0", cmap_table({{0, 3, 0}}, {cmap_format4_of(only_windows)}), only_windows,
         {{0x301C, 50}}, {wave}},
        {"built_from_format12", cmap_table({{3, 10, 0}}, {cmap_format12(two)}), two, {{0x301C, 50}, {0x2016, 70}},
         {wave, bar}, {"of 5 segments", "of 7 segments"}},
        {"no_unicode_mapping", cmap_table({{3, 2, 0}}, {cmap_format4_of({{0x8140, 0x8150, 5}})}), {}, {},
         {"filled no character from its Windows form: the font has no Unicode mapping"}},
    };
}

void PrintTo(const fill_case& c, std::ostream* out) { *out << c.what; }

// The BMP codes of the (3,10) format 12 subtable, group by group; empty
// when the table has none.
std::vector<group_entry> format12_groups(const byte_vector& cmap) {
    const std::size_t records = get_be16(cmap, 2);
    for (std::size_t r = 0; r < records; ++r) {
        if (get_be16(cmap, 4 + 8 * r) != 3 || get_be16(cmap, 6 + 8 * r) != 10) continue;
        const std::size_t at = get_be32(cmap, 8 + 8 * r);
        if (get_be16(cmap, at) != 12) continue;
        std::vector<group_entry> groups;
        for (std::size_t g = 0; g < get_be32(cmap, at + 12); ++g) {
            const std::size_t group = at + 16 + 12 * g;
            groups.push_back({get_be32(cmap, group), get_be32(cmap, group + 4), get_be32(cmap, group + 8)});
        }
        return groups;
    }
    return {};
}

class WindowsForms : public testing::TestWithParam<fill_case> {};

TEST_P(WindowsForms, FillsWhatOnlyTheWindowsFormMaps) {
    const fill_case& c = GetParam();
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(c.cmap, {{1, 0, 0, 1, "Fixture"}})));
    const run_result plain = run_prep({"f.ttf", "-o", "plain.ttf"}, dir.path);
    const run_result run = run_prep({"f.ttf", "--windows-forms", "-o", "forms.ttf"}, dir.path);
    ASSERT_EQ(plain.status, 0) << plain.out;
    ASSERT_EQ(run.status, 0) << run.out;

    std::string expected = plain.out.substr(0, plain.out.find("* wrote"));
    if (const auto& [from, to] = c.changed; !from.empty()) {
        ASSERT_NE(expected.find(from), std::string::npos) << expected;
        expected.replace(expected.find(from), from.size(), to);
    }
    for (const std::string& line : c.fill_report) expected += "* " + line + "\n";
    expected += "* wrote \"forms.ttf\"\n";
    EXPECT_EQ(run.out, expected);

    const byte_vector plain_copy = read_file(dir.path + "/plain.ttf");
    const byte_vector copy = read_file(dir.path + "/forms.ttf");
    if (c.fills.empty()) {
        EXPECT_EQ(copy, plain_copy) << "a copy without fills is the copy without the option";
        return;
    }
    const sfnt_directory copied = expect_valid_copy(copy);
    const byte_vector cmap = table_of(copy, copied, "cmap");

    // The format 4 mapping: the original's, and the fills.
    std::vector<std::uint16_t> expected_glyphs(0x10000, 0);
    for (const group_entry& g : c.mapping) {
        for (std::uint32_t u = g.start; u <= g.end; ++u) expected_glyphs[u] = static_cast<std::uint16_t>(g.glyph + (u - g.start));
    }
    for (const auto& [u, glyph] : c.fills) expected_glyphs[u] = glyph;
    const std::vector<std::uint16_t> glyphs = format4_glyphs(cmap);
    for (std::uint32_t u = 0; u < 0xFFFF; ++u) ASSERT_EQ(glyphs[u], expected_glyphs[u]) << std::hex << "U+" << u;

    // A format 12 subtable gets one group for each fill, in code order.
    const std::vector<group_entry> groups = format12_groups(cmap);
    if (std::string(c.what) == "format4_beside_format12" || std::string(c.what) == "built_from_format12") {
        std::vector<group_entry> added = c.mapping;
        for (const auto& [u, glyph] : c.fills) added.push_back({u, u, glyph});
        std::sort(added.begin(), added.end(), [](const group_entry& a, const group_entry& b) { return a.start < b.start; });
        ASSERT_EQ(groups.size(), added.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].start, added[g].start) << g;
            EXPECT_EQ(groups[g].end, added[g].end) << g;
            EXPECT_EQ(groups[g].glyph, added[g].glyph) << g;
        }
    } else {
        EXPECT_TRUE(groups.empty());
    }

    // mivo places the fills in every set that has the character.
    for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
        SCOPED_TRACE(target->name);
        std::vector<std::string> args{"forms.ttf"};
        args.insert(args.end(), target->options.begin(), target->options.end());
        const run_result converted = run_mivo(args, dir.path);
        ASSERT_EQ(converted.status, 0) << converted.out;
        const byte_vector zen_file = read_file(dir.path + "/forms.zen");
        const std::vector<std::uint16_t> zen =
            expect_btron_file(zen_file, {target->zen_start, target->zen_end, target->row_width, 257,
                                         family_name_chars("Fixture")});
        std::vector<std::uint16_t> han;
        if (target->writes_han) {
            han = expect_btron_file(read_file(dir.path + "/forms.han"),
                                    {han_start, han_end, han_row_width, 258, family_name_chars("Fixture")});
        }
        const cell_comparison result =
            compare_cells(*target, zen, han, [&](std::uint32_t u) { return u < 0x10000 ? expected_glyphs[u] : 0u; });
        EXPECT_EQ(result.mismatches + result.stray_cells, 0u);
        for (const std::string& example : result.examples) ADD_FAILURE() << example;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowsForms, testing::ValuesIn(fill_cases()),
                         [](const testing::TestParamInfo<fill_case>& info) { return info.param.what; });

// A fill that would push the rebuilt format 4 subtable past the 65,535
// bytes its length can tell is not made, and the copy is the plain one.
TEST(WindowsForms, NoFillWhenTheRebuiltSubtableWouldNotFit) {
    bmp_mapping glyph_of(bmp_size, unmapped);
    // One glyph array of 32,745 words: 65,530 bytes with the U+FF5E
    // segment and the closing one; the fill's own segment passes the limit.
    for (std::uint32_t k = 0; k < 32745; ++k) glyph_of[0x4000 + k] = static_cast<std::uint16_t>(1 + (k * 7919u) % 60000);
    glyph_of[0xFF5E] = 9;
    byte_buffer f4;
    ASSERT_EQ(build_format4(glyph_of, f4), 3u);
    ASSERT_EQ(f4.size(), 65530u);
    const byte_vector cmap = cmap_table({{3, 1, 0}}, {byte_vector(f4.begin(), f4.end())});

    byte_buffer plain, filled;
    change_list plain_changes, changes;
    ASSERT_EQ(plan_cmap(cmap, plain, plain_changes), cmap_fault::none);
    ASSERT_EQ(plan_cmap(cmap, filled, changes, true), cmap_fault::none);
    EXPECT_EQ(filled, plain);
    ASSERT_EQ(changes.size(), plain_changes.size() + 1);
    EXPECT_EQ(changes.back().kind, change_kind::nothing_filled);
    EXPECT_EQ(changes.back().text,
              "filled no character from its Windows form: the format 4 subtable would pass 65,535 bytes");
}

// Overlapping segments are read as mivo reads them, the last one giving a
// code its glyph, so the rebuilt subtable gives mivo the same cells.
TEST(WindowsForms, OverlappingSegmentsAreReadAsMivoReadsThem) {
    // Segment 0 maps U+FF5E to 20 and U+4E00 to 30; segment 1, later,
    // maps U+4E00 to 90.
    const byte_vector f4 = cmap_format4({{0x4E00, 0x4E00, static_cast<std::uint16_t>(30 - 0x4E00)},
                                         {0x4E00, 0x4E00, static_cast<std::uint16_t>(90 - 0x4E00)},
                                         {0xFF5E, 0xFF5E, static_cast<std::uint16_t>(20 - 0xFF5E)},
                                         {0xFFFF, 0xFFFF, 1}});
    const byte_vector cmap = cmap_table({{3, 1, 0}}, {f4});
    byte_buffer out;
    change_list changes;
    ASSERT_EQ(plan_cmap(cmap, out, changes, true), cmap_fault::none);
    const std::vector<std::uint16_t> glyphs = format4_glyphs(byte_vector(out.begin(), out.end()));
    EXPECT_EQ(glyphs[0x4E00], 90);
    EXPECT_EQ(glyphs[0x301C], 20);
    EXPECT_EQ(glyphs[0xFF5E], 20);
}

// Glyph 0 and unmapped codes are two things to mivo: a code mapped to
// glyph 0 fills its cell with 0, an unmapped one leaves it 0xFFFF. A
// rebuilt or built subtable keeps both as the original has them, so the
// filled copy's cells are the plain copy's but for the filled one, and a
// copy built from a format 12 subtable gives the cells of a format 4 one
// with the same mapping.
struct cells_case {
    const char* what;
    byte_vector cmap;
};

void PrintTo(const cells_case& c, std::ostream* out) { *out << c.what; }

class GlyphZeroAndGaps : public testing::TestWithParam<cells_case> {};

TEST_P(GlyphZeroAndGaps, KeptByTheRebuiltSubtable) {
    const temp_dir dir;
    const std::vector<name_entry> names{{1, 0, 0, 1, "Fixture"}};
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(GetParam().cmap, names)));
    const byte_vector same_in_format4 = cmap_table({{3, 1, 0}}, {cmap_format4_of(glyph_zero_and_gaps_groups())});
    ASSERT_TRUE(write_file(dir.path + "/reference.ttf", full_font(same_in_format4, names)));
    ASSERT_EQ(run_prep({"f.ttf", "-o", "plain.ttf"}, dir.path).status, 0);
    const run_result filled = run_prep({"f.ttf", "--windows-forms", "-o", "forms.ttf"}, dir.path);
    ASSERT_EQ(filled.status, 0);
    ASSERT_NE(filled.out.find("* mapped U+301C to the glyph of U+FF5E"), std::string::npos) << filled.out;

    // The copies' mappings, as mivo reads them.
    std::vector<std::uint32_t> expected(0x10000, unmapped);
    for (const group_entry& g : glyph_zero_and_gaps_groups()) {
        for (std::uint32_t u = g.start; u <= g.end; ++u) expected[u] = g.glyph + (u - g.start);
    }
    expected[0xFFFF] = 0;  // the closing segment
    auto mapping_of = [&](const char* copy) {
        const byte_vector file = read_file(dir.path + "/" + copy);
        return format4_mapping(table_of(file, read_directory(file), "cmap"));
    };
    EXPECT_EQ(mapping_of("plain.ttf"), expected);
    expected[0x301C] = 50;
    EXPECT_EQ(mapping_of("forms.ttf"), expected);

    for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
        SCOPED_TRACE(target->name);
        const std::vector<std::uint16_t> reference = mivo_cells(dir.path, "reference.ttf", *target);
        const std::vector<std::uint16_t> plain = mivo_cells(dir.path, "plain.ttf", *target);
        std::vector<std::uint16_t> forms = mivo_cells(dir.path, "forms.ttf", *target);
        ASSERT_FALSE(reference.empty());
        EXPECT_EQ(plain, reference);
        ASSERT_EQ(forms.size(), plain.size());
        const std::uint16_t wave_dash = target->lookup(0x301C);
        if (wave_dash != 0) {
            const auto at = static_cast<std::size_t>(code_index(wave_dash, target->row_width, target->zen_start));
            EXPECT_EQ(plain[at], 0xFFFF);
            EXPECT_EQ(forms[at], 50);
            forms[at] = plain[at];
        }
        EXPECT_EQ(forms, plain) << "only the wave dash's cell changes";
    }
    // The cells that tell the cases apart, in JIS X 0208.
    const std::vector<std::uint16_t> cells = mivo_cells(dir.path, "forms.ttf", jis_target());
    auto cell = [&](std::uint32_t u) {
        EXPECT_NE(unicode_to_jis(u), 0) << std::hex << u;
        return cells.at(static_cast<std::size_t>(code_index(unicode_to_jis(u), 94, 0x2121)));
    };
    EXPECT_EQ(cell(0x3042), 0) << "glyph 0 by a delta";
    EXPECT_EQ(cell(0x4E0A), 0) << "glyph 0 by an array word";
    EXPECT_EQ(cell(0x4E08), 0xFFFF) << "unmapped between mapped kanji";
    EXPECT_EQ(cell(0x4E09), 70);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, GlyphZeroAndGaps,
    testing::Values(cells_case{"format4", cmap_table({{3, 1, 0}}, {glyph_zero_and_gaps_format4()})},
                    cells_case{"format12_only", cmap_table({{3, 10, 0}}, {cmap_format12(glyph_zero_and_gaps_groups())})}),
    [](const testing::TestParamInfo<cells_case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace mivo::test
