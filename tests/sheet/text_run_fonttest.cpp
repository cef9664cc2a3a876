// mivo-sheet --text end to end: the picture's size and lines, and each
// character's slot against the cell of the sheet of the same file, drawn by
// the same run of FreeType: a glyph is the very pixels of its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sheet/sheet_picture.h"
#include "sheet/sheet_support.h"
#include "support/btron_cells.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

enum class shown { glyph, box, blank };

struct slot {
    int line, x;         // x in half ems
    bool half;
    shown kind;
    std::uint16_t code;  // of the sheet cell it must equal, for a glyph
};

// A picture's pixels from (x, y), w x h.
std::vector<std::uint8_t> window(const decoded_png& png, int x, int y, int w, int h) {
    std::vector<std::uint8_t> pixels;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) pixels.push_back(png.at(column, row));
    }
    return pixels;
}

// The inked part of a window, cut to its bounding box.
std::vector<std::uint8_t> ink_of(const decoded_png& png, int x, int y, int w, int h) {
    int left = x + w, right = x - 1, top = y + h, bottom = y - 1;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (png.at(column, row) == page_colour) continue;
            left = std::min(left, column), right = std::max(right, column);
            top = std::min(top, row), bottom = std::max(bottom, row);
        }
    }
    if (right < left) return {};
    return window(png, left, top, right - left + 1, bottom - top + 1);
}

const struct text_case {
    const char* name;
    std::string font;
    std::vector<std::string> options;  // mivo's
    int px;
    std::string text;
    std::uint16_t blank_zen_code;  // a .zen cell the test sets to 0xFFFF first; 0 for none
    std::string summary;           // the picture's line after its name
    std::vector<slot> slots;
} cases[] = {
    {"sample_JIS",
     sample_font,
     {},
     24,
     "あA亜 ",
     0,
     "JIS X 0208, 4 characters, 1 missing, 1 line, 96 x 48 px",
     {{0, 0, false, shown::glyph, 0x2422},
      {0, 2, true, shown::glyph, 0x2341},
      {0, 3, false, shown::box},
      {0, 5, true, shown::blank}}},
    {"Konatu_zen_and_han_two_lines",
     konatu_font,
     {},
     24,
     "亜ｱ\nﾝ한",
     0,
     "JIS X 0208, 4 characters, 1 missing, 2 lines, 60 x 78 px",
     {{0, 0, false, shown::glyph, 0x3021},
      {0, 2, true, shown::glyph, 0x2522},
      {1, 0, true, shown::glyph, 0x2573},
      {1, 1, false, shown::box}}},
    {"Konatu_odd_size",
     konatu_font,
     {},
     13,
     "熙亜",
     0,
     "JIS X 0208, 2 characters, 0 missing, 1 line, 38 x 25 px",
     {{0, 0, false, shown::glyph, 0x7426}, {0, 2, false, shown::glyph, 0x3021}}},
    {"Konatu_cell_without_glyph",
     konatu_font,
     {},
     24,
     "亜唖",
     0x3021,
     "JIS X 0208, 2 characters, 1 missing, 1 line, 72 x 48 px",
     {{0, 0, false, shown::box}, {0, 2, false, shown::glyph, 0x3022}}},
    {"gbsn00lp_GB2312",
     gbsn00lp_font,
     {"-gb"},
     24,
     "啊齄A",
     0,
     "GB2312, 3 characters, 1 missing, 1 line, 96 x 48 px",
     {{0, 0, false, shown::glyph, 0xB0A1}, {0, 2, false, shown::glyph, 0xF7FE}, {0, 4, false, shown::box}}},
    {"dotum_KSC5601",
     dotum_font,
     {"-ksc"},
     24,
     "가伽",
     0,
     "KS C 5601, 2 characters, 0 missing, 1 line, 72 x 48 px",
     {{0, 0, false, shown::glyph, 0xB0A1}, {0, 2, false, shown::glyph, 0xCAA1}}},
};

void PrintTo(const text_case& c, std::ostream* out) { *out << c.name; }

class TextRun : public testing::TestWithParam<text_case> {};

TEST_P(TextRun, EachCharacterIsItsCellOrABox) {
    const text_case& c = GetParam();
    if (font_missing(c.font)) GTEST_SKIP() << "font missing: " << c.font;
    const converted_font font(c.font, c.options);
    const std::string stem = fs::path(font.font).stem().string();
    const bool euc = !c.options.empty();
    if (c.blank_zen_code != 0) {
        byte_vector bytes = read_file(font.path(stem + ".zen"));
        const int cell = code_index(c.blank_zen_code, euc ? 126 : 94, euc ? 0 : 0x2121);
        bytes[140 + 2 * cell] = bytes[141 + 2 * cell] = 0xFF;
        ASSERT_TRUE(write_file(font.path(stem + ".zen"), bytes));
    }
    const run_result r = run_sheet({font.font, "--text", c.text, "-s", std::to_string(c.px)}, font.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string png_name = stem + ".text.png";
    EXPECT_EQ(r.out.find("* " + png_name + ": " + c.summary + "\n"), 0u) << r.out;
    const decoded_png text = decode_png(font.path(png_name));
    ASSERT_TRUE(text.ok);

    // The sheets of the same files at the same size.
    const run_result sheets = run_sheet({font.font, "-s", std::to_string(c.px)}, font.dir.path);
    const int margin = std::max(4, c.px / 2), pitch = c.px + std::max(2, c.px / 4);
    for (const slot& s : c.slots) {
        SCOPED_TRACE(testing::Message() << "line " << s.line << ", half em " << s.x);
        const int x = margin + s.x * c.px / 2, y = margin + s.line * pitch;
        const int w = (s.x + (s.half ? 1 : 2)) * c.px / 2 - s.x * c.px / 2;
        if (s.kind == shown::box) {
            EXPECT_EQ(window(text, x + 1, y + 1, w - 2, c.px - 2),
                      std::vector<std::uint8_t>(static_cast<std::size_t>((w - 2) * (c.px - 2)), missing_colour));
            continue;
        }
        if (s.kind == shown::blank) {
            EXPECT_TRUE(ink_of(text, x, y, w, c.px).empty());
            continue;
        }
        const std::string file = stem + (s.half ? ".han" : ".zen");
        const decoded_png sheet = decode_png(font.path(file + ".png"));
        const grid_line g = find_grid_line(sheets.out, file + ".png");
        ASSERT_TRUE(sheet.ok && g.found) << sheets.out;
        const int first = euc ? 0xA1 : 0x21;
        const int cell_x = g.x + ((s.code & 0xFF) - first) * g.pitch + 4;
        const int cell_y = g.y + ((s.code >> 8) - first) * g.pitch + 4;
        const std::vector<std::uint8_t> ink = ink_of(text, x, y, w, c.px);
        EXPECT_FALSE(ink.empty());
        if (s.half) {
            // Centred on half an em rather than on an em: the same glyph, moved.
            EXPECT_EQ(ink, ink_of(sheet, cell_x, cell_y, c.px, c.px));
        } else {
            EXPECT_EQ(window(text, x, y, c.px, c.px), window(sheet, cell_x, cell_y, c.px, c.px));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextRun, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<text_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test
