// mivo-sheet end to end on the sample font: the printed lines against
// counts made here from the tables and the file, and every cell of the PNG
// against them.
#include <gtest/gtest.h>

#include <functional>

#include "sheet/sheet_expect.h"
#include "sheet/sheet_support.h"
#include "support/btron_cells.h"

namespace mivo::test {
namespace {

// Cells start at byte 140 and take two bytes each, low byte first. With rows of 94 from 0x2121,
// code 0x2422 is cell 3 * 94 + 1 = 283, stored in bytes 706 and 707. The range is not checked
// here, so the cell must lie inside the file.
void put_cell(byte_vector& file, int cell, std::uint16_t glyph) {
    file[140 + 2 * cell] = static_cast<std::uint8_t>(glyph & 0xFF);
    file[141 + 2 * cell] = static_cast<std::uint8_t>(glyph >> 8);
}

TEST(SheetRun, SampleSheetsMatchTheTablesAndTheFile) {
    // A count of 0 means FreeType could not open the font. A later case uses the count as a glyph
    // index, so the test stops here rather than go on with a meaningless one.
    const std::uint32_t glyphs = freetype_glyph_count(sample_font);
    ASSERT_GT(glyphs, 1u);
    const struct {
        const char* what;
        const char* file;
        std::function<void(byte_vector&)> change;
        // Strings that begin with a line break also prove that the text starts a printed line.
        std::vector<std::string> extra;  // lines expected after the grid line
        int status;
    } cases[] = {
        {".zen as converted",
         "sample.zen",
         nullptr,
         {"\n* sample.zen: 2141 〜 U+301C has no glyph; the font has its Windows form U+FF5E (mivo-prep "
          "--windows-forms fills it)\n* sample.zen: 215D − U+2212 has no glyph; the font has its Windows form "
          "U+FF0D (mivo-prep --windows-forms fills it)\n"},
         0},
        {".han as converted", "sample.han", nullptr, {}, 0},
        {".zen with cells blanked",
         "sample.zen",
         [](byte_vector& f) {
             // 0xFFFF and 0 both mean that a cell has no glyph. Both codes must be named in the
             // line for row 2421, and blank cells alone leave the exit status at 0.
             put_cell(f, code_index(0x2422, 94, 0x2121), 0xFFFF);
             put_cell(f, code_index(0x2424, 94, 0x2121), 0);
         },
         {"* sample.zen: without a glyph in row 2421: 2422 2424\n"},
         0},
        {".zen with indices beyond the font",
         "sample.zen",
         [glyphs](byte_vector& f) {
             // Glyph indices start at 0, so the count itself is the first index past the end.
             put_cell(f, code_index(0x2426, 94, 0x2121), static_cast<std::uint16_t>(glyphs));
             // With no character at 222F, the code is not named as lacking a glyph, but its index
             // is still counted. That makes the 2 in the expected note, while the line for row
             // 2421 names 2426 alone.
             put_cell(f, code_index(0x222F, 94, 0x2121), 60000);  // not a character
         },
         {"* sample.zen: without a glyph in row 2421: 2426\n", "\n# sample.zen: 2 glyph indices beyond the font's " +
                                                                   std::to_string(glyphs) +
                                                                   " glyphs: made from another font?\n"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case converts the font again, so cells changed for one case cannot reach the next.
        const converted_font sample(sample_font, {});
        byte_vector file = read_file(sample.path(c.file));
        if (c.change) {
            c.change(file);
            ASSERT_TRUE(write_file(sample.path(c.file), file));
        }
        const bool han = std::string(c.file).ends_with(".han");
        // The expectation is built after the change, from the same bytes the program will read.
        const expected_sheet e = expect_cells(file, jis_target(), han, glyphs, freetype_windows_forms(sample_font));
        const run_result r = run_sheet({sample.font, c.file}, sample.dir.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.starts_with(count_line(c.file, han ? "JIS X 0201" : "JIS X 0208", e))) << r.out;
        const std::string png_name = std::string(c.file) + ".png";
        // The grid line gives the position and pitch by which the picture's cells are found, so
        // without it the picture cannot be checked.
        const grid_line g = find_grid_line(r.out, png_name);
        ASSERT_TRUE(g.found) << r.out;
        for (const std::string& line : c.extra) EXPECT_NE(r.out.find(line), std::string::npos) << line;
        expect_picture(decode_png(sample.path(png_name)), g, e);
    }
}

TEST(SheetRun, DrawsTheFilesMivoWroteWhenNoneAreGiven) {
    const converted_font sample(sample_font, {});
    const run_result r = run_sheet({"-s", "8", sample.font}, sample.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    // Position 0 requires the .zen line to come first; the .han line may stand anywhere after a
    // line break.
    EXPECT_EQ(r.out.find("* sample.zen: JIS X 0208, 6879 characters, "), 0u) << r.out;
    EXPECT_NE(r.out.find("\n* sample.han: JIS X 0201, 158 characters, "), std::string::npos) << r.out;
    for (const char* png : {"sample.zen.png", "sample.han.png"}) {
        const grid_line g = find_grid_line(r.out, png);
        EXPECT_TRUE(g.found && g.pitch == 16) << png;
        EXPECT_TRUE(decode_png(sample.path(png)).ok) << png;
    }
    // The whole listing is compared, so a stray file left by the run fails the test too.
    EXPECT_EQ(folder_names(sample.dir.path),
              (std::vector<std::string>{"sample.han", "sample.han.png", "sample.ttf", "sample.zen", "sample.zen.png"}));
}

// A picture's name may be another BTRON file given in the same run, read
// before or after it: that file is kept, and the others are drawn.
TEST(SheetRun, NoPictureReplacesAnotherFileOfTheRun) {
    const std::string refused = "output would replace another font of this run\n";
    const struct {
        const char* what;
        std::vector<std::string> args;
        // The copy is a valid .han file, so it can be drawn itself, as sample.zen.png.png, while
        // its name collides with the picture of sample.zen.
        const char* kept;  // a copy of sample.han under a picture's name
        std::vector<std::string> lines;
    } cases[] = {
        {"read after the picture", {"sample.zen", "sample.zen.png"}, "sample.zen.png",
         {"# \"sample.zen.png\": " + refused, "* sample.zen.png.png: "}},
        {"read before the picture", {"sample.zen.png", "sample.zen"}, "sample.zen.png",
         {"* sample.zen.png.png: ", "# \"sample.zen.png\": " + refused}},
        {"the text's picture", {"--text", "A", "sample.zen", "sample.text.png"}, "sample.text.png",
         {"# \"sample.text.png\": " + refused}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const converted_font sample(sample_font, {});
        const byte_vector han = read_file(sample.path("sample.han"));
        ASSERT_TRUE(write_file(sample.path(c.kept), han));
        std::vector<std::string> args{sample.font};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = run_sheet(args, sample.dir.path);
        // One refused picture is enough for status 1, even when the other file of the run was
        // drawn.
        EXPECT_EQ(r.status, 1) << r.out;
        for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
        EXPECT_TRUE(read_file(sample.path(c.kept)) == han);
    }
}

}  // namespace
}  // namespace mivo::test
