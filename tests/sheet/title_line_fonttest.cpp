// A sheet's title: the label face, the characters it lacks drawn from the
// font being shown, a box for those that neither has; cut by characters.
#include <gtest/gtest.h>

#include <algorithm>

#include "sheet/label_face.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_picture.h"
#include "sheet/sheet_support.h"
#include "sheet/title_line.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

constexpr int scale = 3;  // the title scale at the default glyph size
constexpr int box_advance = label_advance * scale;

std::uint8_t at(const title_line& t, int x, int y) { return band_row(const_cast<band&>(t.pixels), y)[x]; }

// Grey levels between page and ink come only from FreeType's rendering.
bool has_grey(const title_line& t, int x0, int x1) {
    for (int y = 0; y < t.pixels.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (at(t, x, y) != page_colour && at(t, x, y) != ink_colour) return true;
        }
    }
    return false;
}

// The frame of a box from x: ink at its corners, page inside.
bool is_box(const title_line& t, int x) {
    const int top = t.above, w = label_glyph_width * scale, h = 7 * scale;
    return at(t, x, top) == ink_colour && at(t, x + w - 1, top + h - 1) == ink_colour &&
           at(t, x + w / 2, top + h / 2) == page_colour && !has_grey(t, x, x + box_advance);
}

TEST(TitleLine, FallsBackToTheFontThenToABox) {
    if (font_missing(konatu_font)) return;
    glyph_source font;
    ASSERT_EQ(open_glyph_source(konatu_font, default_glyph_px, font), font_open_error::none);
    const int baseline = font.baseline;

    // Printable ASCII is the label face's, pixel for pixel as draw_label draws it.
    const title_line ascii = draw_title_line(font, "Konatu.ttf", scale);
    band label;
    reset_band(label, label_text_width(10, scale), 0, ascii.pixels.height, page_colour);
    draw_label(label, 0, ascii.above, "Konatu.ttf", scale, ink_colour);
    EXPECT_EQ(ascii.pixels.width, label.width);
    EXPECT_EQ(ascii.pixels.pixels, label.pixels);

    // Konatu has kanji and kana, at its full-width advance for the title's em.
    const int em = label_glyph_height * scale;
    const title_line kanji = draw_title_line(font, "明朝.ttf", scale);
    EXPECT_EQ(kanji.pixels.width, 2 * em + 4 * box_advance);
    EXPECT_TRUE(has_grey(kanji, 0, em));
    EXPECT_TRUE(has_grey(kanji, em, 2 * em));
    EXPECT_FALSE(is_box(kanji, 0));
    EXPECT_EQ(font.glyph_px, default_glyph_px) << "the sheet's size is back";
    EXPECT_EQ(font.baseline, baseline);

    // What neither face has is a box, one label advance wide: Hangul (not in
    // Konatu), a character beyond the BMP, a control character, a bad byte.
    const struct {
        const char* what;
        std::string text;
    } boxes[] = {
        {"Hangul", "한"}, {"emoji", "\xF0\x9F\x98\x80"}, {"tab", "\t"}, {"bad UTF-8", "\xFF"}, {"cut sequence", "\xE6\x98"},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.what);
        const title_line t = draw_title_line(font, c.text + "A", scale);
        const int count = c.text == "\xE6\x98" ? 2 : 1;  // each byte of a cut sequence is one
        EXPECT_EQ(t.pixels.width, (count + 1) * box_advance);
        for (int i = 0; i < count; ++i) EXPECT_TRUE(is_box(t, i * box_advance));
    }
}

TEST(TitleLine, FontWithoutTheCharacterShowsABox) {
    glyph_source font;
    ASSERT_EQ(open_glyph_source(sample_font, default_glyph_px, font), font_open_error::none);
    const title_line t = draw_title_line(font, "\xE6\x98\x8E", scale);  // 明, which the sample font lacks
    EXPECT_EQ(t.pixels.width, box_advance);
    EXPECT_TRUE(is_box(t, 0));
}

// The sample font with a name table of one record: `family` as the (3, 1)
// family name in `language`, in UTF-16BE.
byte_vector sample_named(const std::u16string& family, std::uint16_t language) {
    byte_vector font = read_file(sample_font);
    auto be16 = [](byte_vector& b, std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    };
    byte_vector name;
    for (const std::uint16_t v : {0, 1, 18, 3, 1}) be16(name, v);
    be16(name, language);
    be16(name, 1);
    be16(name, static_cast<std::uint16_t>(2 * family.size()));
    be16(name, 0);
    for (const char16_t c : family) be16(name, c);
    while (font.size() % 4 != 0) font.push_back(0);
    const std::size_t at = font.size();
    font.insert(font.end(), name.begin(), name.end());
    // Point the directory's 'name' entry at it.
    const int tables = font[4] << 8 | font[5];
    for (int t = 0; t < tables; ++t) {
        const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
        if (std::string(font.begin() + entry, font.begin() + entry + 4) != "name") continue;
        for (int i = 0; i < 4; ++i) {
            font[entry + 8 + i] = static_cast<std::uint8_t>(at >> (24 - 8 * i));
            font[entry + 12 + i] = static_cast<std::uint8_t>(name.size() >> (24 - 8 * i));
        }
    }
    return font;
}

// FreeType makes a name ASCII, '?' for each other character; the title
// gets the whole name, which the font itself can then draw.
TEST(TitleLine, FamilyNameInAnyScript) {
    const struct {
        const char* what;
        std::u16string family;
        std::uint16_t language;
        std::string expected;
    } cases[] = {
        {"Japanese only", u"日本語サンプル", 0x411, "日本語サンプル"},
        {"English with an accent", u"Sample Caf\u00E9", 0x409, "Sample Caf\xC3\xA9"},
        {"ASCII as it stands", u"Plain?", 0x409, "Plain?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/named.ttf", sample_named(c.family, c.language)));
        glyph_source font;
        ASSERT_EQ(open_glyph_source(dir.path + "/named.ttf", default_glyph_px, font), font_open_error::none);
        EXPECT_EQ(font.family_name, c.expected);
    }
}

TEST(TitleLine, CutByCharactersNeverInsideOne) {
    const std::string kanji = "\xE6\x98\x8E";
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const struct {
        std::string text, cut;
    } cases[] = {
        {repeat("a", 120), repeat("a", 120)},
        {repeat("a", 121), repeat("a", 117) + "..."},
        {repeat(kanji, 120), repeat(kanji, 120)},
        {repeat(kanji, 121), repeat(kanji, 117) + "..."},
        {repeat("\xFF", 121), repeat("\xFF", 117) + "..."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cut_title(c.text, 120), c.cut) << c.text.size();
}

}  // namespace
}  // namespace mivo::test
