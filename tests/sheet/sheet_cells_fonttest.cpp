// Cells of real fonts' sheets against FreeType's own rendering of the glyph
// that its Unicode charmap gives for the character: same library, same
// settings, so the pixels are equal. Fonts missing fail under CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "sheet/sheet_picture.h"
#include "sheet/sheet_support.h"
#include "support/btron_cells.h"
#include "support/converted_font.h"
#include "support/freetype_face.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// windows_form: missing, drawn with the glyph of the character's Windows form.
enum class shown { glyph, missing, blanked, not_in_set, windows_form };

// One cell of one sheet. The code picks the cell, and the character is looked up separately
// through FreeType, so a wrong mapping between the two shows up as different pixels.
struct cell_case {
    const char* name;
    std::string font;
    std::vector<std::string> options;  // mivo's
    const char* file_suffix;
    int px;
    std::uint16_t code;  // as the sheet labels it: JIS, or EUC
    char32_t character;  // 0 for a code that is not a character
    shown kind;          // blanked: the test clears the cell first
    char32_t windows = 0;  // the Windows form, for shown::windows_form
};

void PrintTo(const cell_case& c, std::ostream* out) { *out << c.name; }

// These must stay above the table: objects in one file are initialized in order, and the table
// copies the strings.
const std::string konatu = konatu_font, gbsn = gbsn00lp_font, dotum = dotum_font, sample = sample_font;

// Each font has cells of several kinds, among them first and last rows and an odd glyph size,
// where the centring has to round. Cases with options use EUC codes, the others JIS codes; the
// test relies on this to tell them apart.
const cell_case cases[] = {
    {"sample_zen_glyph", sample, {}, ".zen", 24, 0x2422, U'あ', shown::glyph},
    {"sample_zen_missing", sample, {}, ".zen", 24, 0x3021, U'亜', shown::missing},
    {"sample_zen_not_in_set", sample, {}, ".zen", 24, 0x222F, 0, shown::not_in_set},
    {"sample_han_glyph", sample, {}, ".han", 24, 0x2341, U'A', shown::glyph},
    {"sample_han_blanked", sample, {}, ".han", 24, 0x2342, U'B', shown::blanked},
    {"sample_han_not_in_set", sample, {}, ".han", 24, 0x2321, 0, shown::not_in_set},
    {"Konatu_zen_glyph", konatu, {}, ".zen", 24, 0x3021, U'亜', shown::glyph},
    {"Konatu_zen_kana_odd_size", konatu, {}, ".zen", 13, 0x2422, U'あ', shown::glyph},
    {"Konatu_zen_largest_size", konatu, {}, ".zen", 128, 0x7426, U'熙', shown::glyph},
    {"Konatu_zen_windows_form", konatu, {}, ".zen", 24, 0x2142, U'‖', shown::windows_form, U'∥'},
    {"Konatu_zen_both_forms_blanked", konatu, {}, ".zen", 24, 0x2141, U'〜', shown::blanked},
    {"Konatu_zen_not_in_set", konatu, {}, ".zen", 24, 0x222F, 0, shown::not_in_set},
    {"Konatu_han_glyph", konatu, {}, ".han", 24, 0x2573, U'ﾝ', shown::glyph},
    {"Konatu_han_yen", konatu, {}, ".han", 24, 0x216F, U'¥', shown::glyph},
    {"Konatu_han_blanked", konatu, {}, ".han", 24, 0x2341, U'A', shown::blanked},
    {"Konatu_han_not_in_set", konatu, {}, ".han", 24, 0x252C, 0, shown::not_in_set},
    {"gbsn00lp_glyph", gbsn, {"-gb"}, ".zen", 24, 0xB0A1, U'啊', shown::glyph},
    {"gbsn00lp_last_row", gbsn, {"-gb"}, ".zen", 24, 0xF7FE, U'齄', shown::glyph},
    {"gbsn00lp_windows_form", gbsn, {"-gb"}, ".zen", 24, 0xA1A4, U'・', shown::windows_form, U'·'},
    {"gbsn00lp_windows_form_bar", gbsn, {"-gb"}, ".zen", 24, 0xA1AA, U'―', shown::windows_form, U'—'},
    {"gbsn00lp_not_in_set", gbsn, {"-gb"}, ".zen", 24, 0xA2A1, 0, shown::not_in_set},
    {"dotum_glyph", dotum, {"-ksc"}, ".zen", 24, 0xB0A1, U'가', shown::glyph},
    {"dotum_hanja", dotum, {"-ksc"}, ".zen", 24, 0xCAA1, U'伽', shown::glyph},
    {"dotum_blanked", dotum, {"-ksc"}, ".zen", 24, 0xB0A2, U'각', shown::blanked},
    {"dotum_not_in_set", dotum, {"-ksc"}, ".zen", 24, 0xA2E8, 0, shown::not_in_set},
};

// The inside of a cell as the sheet must draw it: white, the glyph's em
// box 4 pixels in from the cell's corner, centred on its advance, the
// baseline where ascender and descender divide the em, coverage c as c / 2
// (or on `ground` as first + c x levels / 256).
std::vector<std::uint8_t> expected_inside(const freetype_face& ref, FT_UInt glyph, int px, int pitch,
                                          std::uint8_t ground = 0, std::uint8_t first = 0, int levels = 128) {
    // One pixel of each pitch belongs to the grid line, so pitch 32 leaves 31 by 31 pixels.
    const int inside = pitch - 1;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(inside * inside), ground);
    EXPECT_EQ(FT_Load_Glyph(ref.face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING), 0);
    const FT_GlyphSlot slot = ref.face->glyph;
    const double ascender = ref.face->ascender, descender = ref.face->descender;
    // FreeType gives the descender as a negative number, so the difference is the full height.
    // With ascender 880, descender -120 and 24 pixels, 24 * 880 / 1000 = 21.12 puts the baseline
    // at 21.
    const int baseline = static_cast<int>(std::lround(px * ascender / (ascender - descender)));
    // The advance is in 1/64 pixel, hence the shift. The final 1 is taken off because positions
    // here start after the grid line. With 24 pixels, an advance of 12 and bitmap_left 1 this is 4
    // + 6 + 1 - 1 = 10.
    const int left = 4 + (px - static_cast<int>(slot->advance.x >> 6)) / 2 + slot->bitmap_left - 1;
    // bitmap_top counts upwards from the baseline to the bitmap's first row, so it is subtracted.
    const int top = 4 + baseline - slot->bitmap_top - 1;
    for (int row = 0; row < static_cast<int>(slot->bitmap.rows); ++row) {
        for (int column = 0; column < static_cast<int>(slot->bitmap.width); ++column) {
            const int x = left + column, y = top + row;
            // A glyph may reach outside its em box; what falls outside the cell is cut off and
            // must not be written past the vector's ends.
            if (x < 0 || y < 0 || x >= inside || y >= inside) continue;
            // Rows are stepped by the bitmap's own pitch, which can be larger than its width in
            // bytes.
            const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
            // A monochrome bitmap packs 8 pixels in a byte, leftmost in the highest bit: column 10
            // is bit 5 of byte 1. It is scaled to 0 or 255 so that both modes share the formula
            // below.
            const int coverage = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? ((line[column >> 3] >> (7 - (column & 7))) & 1) * 255
                                     : line[column];
            // Zero coverage keeps the ground colour, which may differ from the ramp's first step.
            // With the default ramp, full coverage gives 255 * 128 / 256 = 127.
            if (coverage != 0)
                pixels[static_cast<std::size_t>(y * inside + x)] = static_cast<std::uint8_t>(first + coverage * levels / 256);
        }
    }
    return pixels;
}

class SheetCells : public testing::TestWithParam<cell_case> {};

// Finds the cell's place in the BTRON file and in the picture from its code, checks that the case
// fits the font, runs the sheet program and compares each pixel inside the cell.
TEST_P(SheetCells, CellShowsWhatFreeTypeDraws) {
    const cell_case& c = GetParam();
    if (font_missing(c.font)) GTEST_SKIP() << "font missing: " << c.font;
    const converted_font font(c.font, c.options);
    const std::string file = fs::path(font.font).stem().string() + c.file_suffix;
    const bool euc = !c.options.empty();
    const int line = (c.code >> 8) - (euc ? 0xA1 : 0x21), column = (c.code & 0xFF) - (euc ? 0xA1 : 0x21);
    const int row_width = std::string(c.file_suffix) == ".han" ? 90 : 94;
    const std::size_t cell_at = 140 + 2 * static_cast<std::size_t>(line * row_width + column);

    byte_vector bytes = read_file(font.path(file));
    // Both bytes of the cell must be there before they are read or changed.
    ASSERT_GT(bytes.size(), cell_at + 1);
    const freetype_face ref(c.font, charmap::windows_unicode);
    ASSERT_NE(ref.face, nullptr);
    // Must come before any glyph is rendered; a width of 0 means the same as the height.
    ASSERT_EQ(FT_Set_Pixel_Sizes(ref.face, 0, static_cast<FT_UInt>(c.px)), 0);
    // FreeType returns 0 when the charmap lacks the character, so 0 also serves for codes without
    // one.
    const FT_UInt glyph = c.character != 0 ? FT_Get_Char_Index(ref.face, c.character) : 0;
    if (c.kind == shown::glyph) {
        ASSERT_NE(glyph, 0u) << "FreeType has no glyph for the character";
        // Checks the file apart from the picture, so a failure tells a wrong conversion from a
        // wrong drawing.
        EXPECT_EQ(get_le16(bytes, cell_at), glyph) << "the file holds another glyph";
    }
    if (c.kind == shown::missing || c.kind == shown::windows_form) {
        EXPECT_EQ(glyph, 0u) << "FreeType has a glyph for the character";
    }
    const FT_UInt windows_glyph = c.windows != 0 ? FT_Get_Char_Index(ref.face, c.windows) : 0;
    if (c.kind == shown::windows_form) {
        ASSERT_NE(windows_glyph, 0u) << "FreeType has no glyph for the Windows form";
    }
    if (c.kind == shown::blanked) {
        // 0xFFFF marks a cell without a glyph. The font still has the character, so the sheet must
        // go by the file. The change has to be on disk before the program runs.
        bytes[cell_at] = bytes[cell_at + 1] = 0xFF;
        ASSERT_TRUE(write_file(font.path(file), bytes));
    }

    const run_result r = run_sheet({font.font, file, "-s", std::to_string(c.px)}, font.dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    const grid_line g = find_grid_line(r.out, file + ".png");
    ASSERT_TRUE(g.found) << r.out;
    // The glyph size plus 8, so 24 gives 32. The expected pixels below are laid out on this pitch.
    ASSERT_EQ(g.pitch, c.px + 8);
    const decoded_png png = decode_png(font.path(file + ".png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, g.width);

    const int inside = g.pitch - 1;
    // Missing, blanked and not-in-set cells are one flat colour; the two drawn kinds replace this
    // below.
    std::vector<std::uint8_t> want(static_cast<std::size_t>(inside * inside),
                                   c.kind == shown::not_in_set ? not_in_set_colour : missing_colour);
    if (c.kind == shown::glyph) want = expected_inside(ref, glyph, c.px, g.pitch);
    if (c.kind == shown::windows_form) {
        want = expected_inside(ref, windows_glyph, c.px, g.pitch, windows_form_colour, windows_form_ramp_first,
                               windows_form_ramp_levels);
    }
    // The added 1 steps over the grid line at the cell's left and top.
    const int x0 = g.x + column * g.pitch + 1, y0 = g.y + line * g.pitch + 1;
    int differing = 0, inked = 0;
    for (int y = 0; y < inside; ++y) {
        for (int x = 0; x < inside; ++x) {
            const std::uint8_t got = png.at(x0 + x, y0 + y), expected = want[static_cast<std::size_t>(y * inside + x)];
            // All differing pixels are counted, but only the first five are reported.
            if (got != expected && differing++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << int(got) << " for " << int(expected);
            // Counts only pixels at least about half covered, on either ramp, so faint edges alone
            // are not taken for ink.
            if ((got > 64 && got <= ink_colour) || got >= windows_form_ramp_first + windows_form_ramp_levels / 2) ++inked;
        }
    }
    EXPECT_EQ(differing, 0);
    if (c.kind == shown::glyph || c.kind == shown::windows_form) {
        // An empty glyph would match an equally empty expectation, so equal pixels alone do not
        // prove that anything was drawn.
        EXPECT_GT(inked, 0) << "no ink in the cell";
    }
    // The line naming the cell comes only for a Windows form the font has
    // while it lacks the character.
    char code[8];
    // Four hex digits, a space and the closing zero take 6 of the 8 bytes.
    std::snprintf(code, sizeof code, "%04X ", static_cast<unsigned>(c.code));
    const std::string form_line = "* " + file + ": " + code;
    // Works both ways: the line must be there for a Windows form and must be absent for the other
    // kinds.
    EXPECT_EQ(r.out.find(form_line) != std::string::npos, c.kind == shown::windows_form) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Fonts, SheetCells, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<cell_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test
