// mivo-sheet end to end on the sample font: the printed lines against
// counts made here from the tables and the file, and every cell of the PNG
// against them.
#include <gtest/gtest.h>

#include <functional>

#include "code/byte_jis.h"
#include "code/unicode.h"
#include "sheet/sheet_picture.h"
#include "sheet/sheet_support.h"
#include "support/btron_cells.h"

namespace mivo::test {
namespace {

const std::string sample_font = MIVO_SOURCE_DIR "/samples/sample.ttf";

// What a cell must show, worked out from the Unicode table and the file.
struct expected_sheet {
    int characters = 0, with = 0, without = 0, beyond = 0;
    std::vector<int> kind;  // per block cell: 0 not in set, 1 with a glyph, 2 without
};

expected_sheet expect_cells(const byte_vector& file, bool han, std::uint32_t glyph_count) {
    expected_sheet e;
    const int row_width = han ? 90 : 94;
    const std::size_t count = han ? 450 : 7896;
    e.kind.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t glyph = get_le16(file, 140 + 2 * i);
        if (glyph != 0xFFFF && glyph >= glyph_count) ++e.beyond;
    }
    for (std::uint32_t u = 1; u < 0x10000; ++u) {
        std::uint16_t code = unicode_to_jis(u);
        if (code == 0 || (code < 0x100) != han) continue;
        if (han) code = byte_to_jis(code);
        const int cell = code_index(code, row_width, 0x2121);
        const std::uint16_t glyph = get_le16(file, 140 + 2 * static_cast<std::size_t>(cell));
        const bool has = glyph != 0 && glyph != 0xFFFF && glyph < glyph_count;
        ++e.characters;
        ++(has ? e.with : e.without);
        e.kind[cell] = has ? 1 : 2;
    }
    return e;
}

// Every cell's inside has the colours of its kind, every grid line is there.
void expect_picture(const decoded_png& png, const grid_line& g, const expected_sheet& e) {
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, g.width);
    ASSERT_EQ(png.height, g.height);
    ASSERT_EQ(static_cast<std::size_t>(g.columns * g.lines), e.kind.size());
    int wrong = 0;
    for (int line = 0; line < g.lines; ++line) {
        for (int column = 0; column < g.columns; ++column) {
            const int kind = e.kind[static_cast<std::size_t>(line * g.columns + column)];
            const int x0 = g.x + column * g.pitch, y0 = g.y + line * g.pitch;
            const std::uint8_t corner = png.at(x0, y0);
            if (corner != grid_colour && corner != major_grid_colour) ++wrong;
            for (int y = y0 + 1; y < y0 + g.pitch; ++y) {
                for (int x = x0 + 1; x < x0 + g.pitch; ++x) {
                    const std::uint8_t p = png.at(x, y);
                    const bool right = kind == 0   ? p == not_in_set_colour
                                       : kind == 2 ? p == missing_colour
                                                   : p <= ink_colour;
                    if (!right && wrong++ < 5)
                        ADD_FAILURE() << "cell " << column << " of line " << line << " at (" << x << ", " << y
                                      << "): " << int(p);
                }
            }
        }
        EXPECT_EQ(png.at(g.x + g.columns * g.pitch, g.y + line * g.pitch), major_grid_colour);
    }
    EXPECT_EQ(png.at(g.x, g.y + g.lines * g.pitch), major_grid_colour);
    EXPECT_EQ(wrong, 0);
}

std::string count_line(const std::string& file, const char* set, const expected_sheet& e) {
    return "* " + file + ": " + set + ", " + std::to_string(e.characters) + " characters, " + std::to_string(e.with) +
           " with a glyph, " + std::to_string(e.without) + " without\n";
}

void put_cell(byte_vector& file, int cell, std::uint16_t glyph) {
    file[140 + 2 * cell] = static_cast<std::uint8_t>(glyph & 0xFF);
    file[141 + 2 * cell] = static_cast<std::uint8_t>(glyph >> 8);
}

TEST(SheetRun, SampleSheetsMatchTheTablesAndTheFile) {
    const std::uint32_t glyphs = freetype_glyph_count(sample_font);
    ASSERT_GT(glyphs, 1u);
    const struct {
        const char* what;
        const char* file;
        std::function<void(byte_vector&)> change;
        std::vector<std::string> extra;  // lines expected after the grid line
        int status;
    } cases[] = {
        {".zen as converted", "sample.zen", nullptr, {}, 0},
        {".han as converted", "sample.han", nullptr, {}, 0},
        {".zen with cells blanked",
         "sample.zen",
         [](byte_vector& f) {
             put_cell(f, code_index(0x2422, 94, 0x2121), 0xFFFF);
             put_cell(f, code_index(0x2424, 94, 0x2121), 0);
         },
         {"* sample.zen: without a glyph in row 2421: 2422 2424\n"},
         0},
        {".zen with indices beyond the font",
         "sample.zen",
         [glyphs](byte_vector& f) {
             put_cell(f, code_index(0x2426, 94, 0x2121), static_cast<std::uint16_t>(glyphs));
             put_cell(f, code_index(0x222F, 94, 0x2121), 60000);  // not a character
         },
         {"* sample.zen: without a glyph in row 2421: 2426\n", "\n# sample.zen: 2 glyph indices beyond the font's " +
                                                                   std::to_string(glyphs) +
                                                                   " glyphs: made from another font?\n"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const converted sample(sample_font, {});
        byte_vector file = read_file(sample.path(c.file));
        if (c.change) {
            c.change(file);
            ASSERT_TRUE(write_file(sample.path(c.file), file));
        }
        const bool han = std::string(c.file).ends_with(".han");
        const expected_sheet e = expect_cells(file, han, glyphs);
        const run_result r = run_sheet({sample.font, c.file}, sample.dir.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.starts_with(count_line(c.file, han ? "JIS X 0201" : "JIS X 0208", e))) << r.out;
        const std::string png_name = std::string(c.file) + ".png";
        const grid_line g = find_grid_line(r.out, png_name);
        ASSERT_TRUE(g.found) << r.out;
        for (const std::string& line : c.extra) EXPECT_NE(r.out.find(line), std::string::npos) << line;
        expect_picture(decode_png(sample.path(png_name)), g, e);
    }
}

TEST(SheetRun, DrawsTheFilesMivoWroteWhenNoneAreGiven) {
    const converted sample(sample_font, {});
    const run_result r = run_sheet({"-s", "8", sample.font}, sample.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("* sample.zen: JIS X 0208, 6879 characters, "), 0u) << r.out;
    EXPECT_NE(r.out.find("\n* sample.han: JIS X 0201, 158 characters, "), std::string::npos) << r.out;
    for (const char* png : {"sample.zen.png", "sample.han.png"}) {
        const grid_line g = find_grid_line(r.out, png);
        EXPECT_TRUE(g.found && g.pitch == 16) << png;
        EXPECT_TRUE(decode_png(sample.path(png)).ok) << png;
    }
    EXPECT_EQ(folder_names(sample.dir.path),
              (std::vector<std::string>{"sample.han", "sample.han.png", "sample.ttf", "sample.zen", "sample.zen.png"}));
}

}  // namespace
}  // namespace mivo::test
