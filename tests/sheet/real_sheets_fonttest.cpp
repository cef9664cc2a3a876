// Whole sheets of the real fonts: the first line's counts and every cell's
// kind against the tables and the file. Fonts missing fail under CI.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "sheet/sheet_expect.h"
#include "sheet/sheet_support.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// The target set is held by reference, so it must outlive the registered cases.
struct sheet_case {
    const char* name;
    std::string font;
    const target_set& target;
    bool han;
    const char* set_name;
    std::vector<std::string> form_lines;  // the cells whose Windows form the font has, in order
};

// gtest finds this by argument lookup and prints the name; without it a failure would show the
// struct's raw bytes.
void PrintTo(const sheet_case& c, std::ostream* out) { *out << c.name; }

class RealFontSheets : public testing::TestWithParam<sheet_case> {};

// The expectation comes from the BTRON file, the Unicode tables and FreeType, and is worked out
// before the sheet program runs, so nothing the program prints or draws can leak into it.
TEST_P(RealFontSheets, CountsAndCellsMatchTheTablesAndTheFile) {
    const sheet_case& c = GetParam();
    if (font_missing(c.font)) GTEST_SKIP() << "font missing: " << c.font;
    const converted_font font(c.font, c.target.options);
    // The sheet gets the font's file name without its extension, then .han or .zen.
    const std::string file = fs::path(font.font).stem().string() + (c.han ? ".han" : ".zen");
    const expected_sheet e = expect_cells(read_file(font.path(file)), c.target, c.han, freetype_glyph_count(c.font),
                                          freetype_windows_forms(c.font));
    const run_result r = run_sheet({font.font, file}, font.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.starts_with(count_line(file, c.set_name, e))) << r.out;
    // Puts the counts in the test log. If the output has no line end, npos + 1 wraps to 0 and
    // nothing is printed.
    std::printf("[ figures  ] %s", r.out.substr(0, r.out.find('\n') + 1).c_str());
    const grid_line g = find_grid_line(r.out, file + ".png");
    ASSERT_TRUE(g.found) << r.out;
    expect_picture(decode_png(font.path(file + ".png")), g, e);

    // After the rows without a glyph, one line for each Windows form.
    std::string forms;
    // Joined into one block, because the lines must come in this order with nothing between them.
    for (const std::string& line : c.form_lines) forms += line + "\n";
    const std::size_t last_row = r.out.rfind("without a glyph in row");
    // The start of the line after the last such row, or the start of the output when there is no
    // such row.
    const std::size_t after = last_row == std::string::npos ? 0 : r.out.find('\n', last_row) + 1;
    EXPECT_EQ(r.out.substr(after, forms.size()), forms) << r.out;
    // Together with the next check this rules out stray form lines: none after the expected block,
    // and the first mention in the whole output is also the first one from the block on. For a
    // case without form lines, both searches must find nothing.
    EXPECT_EQ(r.out.find("Windows form", after + forms.size()), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Windows form"), forms.empty() ? std::string::npos : r.out.find("Windows form", after))
        << r.out;
}

// Cases that leave out the last field have an empty list and so also check that no form line is
// printed. The names become test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fonts, RealFontSheets,
                         testing::Values(sheet_case{"Konatu_zen", konatu_font, jis_target(), false, "JIS X 0208",
                                                    {"* Konatu.zen: 2142 ‖ U+2016 has no glyph; the font has its "
                                                     "Windows form U+2225 (mivo-prep --windows-forms fills it)"}},
                                         sheet_case{"Konatu_han", konatu_font, jis_target(), true, "JIS X 0201"},
                                         sheet_case{"gbsn00lp", gbsn00lp_font, gb2312_target(), false, "GB2312",
                                                    {"* gbsn00lp.zen: A1A4 ・ U+30FB has no glyph; the font has its "
                                                     "Windows form U+00B7 (mivo-prep --windows-forms fills it)",
                                                     "* gbsn00lp.zen: A1AA ― U+2015 has no glyph; the font has its "
                                                     "Windows form U+2014 (mivo-prep --windows-forms fills it)"}},
                                         sheet_case{"dotum", dotum_font, ksc5601_target(), false, "KS C 5601"}),
                         [](const testing::TestParamInfo<sheet_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test
