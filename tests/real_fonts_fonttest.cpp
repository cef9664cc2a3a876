// Real fonts converted by the mivo executable, every cell checked against
// FreeType's own reading of the font's Unicode cmap.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/btron_cells.h"
#include "support/converted_font.h"
#include "support/freetype_face.h"
#include "support/require_font.h"
#include "support/run_mivo.h"
#include "support/sfnt_builder.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

struct font_case {
    const char* label;
    std::string path;
    const target_set& target;
    const char* mode_line;
    std::size_t zen_size;
};

// googletest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the struct's raw bytes.
void PrintTo(const font_case& c, std::ostream* out) { *out << c.label; }

class RealFontCells : public testing::TestWithParam<font_case> {};

TEST_P(RealFontCells, EveryCellAgreesWithFreeType) {
    const font_case& c = GetParam();
    REQUIRE_FONT(c.path);
    const freetype_face font(c.path, charmap::windows_unicode);
    ASSERT_NE(font.face, nullptr) << "FreeType cannot open " << c.path;

    const converted_font converted(c.path, c.target.options);
    // The whole output is compared, so one extra line fails the test. For gbsn00lp the GB2312 line
    // must stand between the font's name and the cmap line.
    EXPECT_EQ(converted.run.out, "* \"" + converted.font + "\"\n" + c.mode_line + "* cmap format 4\n");

    const std::vector<std::uint16_t> family = family_name_chars(font.mac_family_name());
    const byte_vector zen_file = read_file(converted.output(".zen"));
    EXPECT_EQ(zen_file.size(), c.zen_size);
    const std::vector<std::uint16_t> zen =
        expect_btron_file(zen_file, {c.target.zen_start, c.target.zen_end, c.target.row_width, 257, family});

    // Stays empty for a target that writes no .han file; the else branch then makes sure that none
    // was left behind.
    std::vector<std::uint16_t> han;
    if (c.target.writes_han) {
        const byte_vector han_file = read_file(converted.output(".han"));
        EXPECT_EQ(han_file.size(), 1040u);
        han = expect_btron_file(han_file, {han_start, han_end, han_row_width, 258, family});
    } else {
        EXPECT_FALSE(fs::exists(converted.output(".han")));
    }
    ASSERT_FALSE(zen.empty());

    // The expected glyphs come from FreeType by code point, so a misreading of the cmap by mivo
    // cannot also slip into the expectation.
    const cell_comparison result =
        compare_cells(c.target, zen, han, [&font](std::uint32_t u) { return font.glyph_of(u); });
    std::printf("[ figures  ] %s (%s): %zu characters compared, %zu mismatches, %zu stray cells\n", c.label,
                c.target.name, result.compared, result.mismatches, result.stray_cells);
    // Recorded ahead of the checks below, so a failing run still reports its figures.
    RecordProperty("characters_compared", static_cast<int>(result.compared));
    RecordProperty("mismatches", static_cast<int>(result.mismatches));
    RecordProperty("stray_cells", static_cast<int>(result.stray_cells));
    for (const std::string& example : result.examples) ADD_FAILURE() << example;
    // Zero mismatches would also hold if nothing had been compared, so this keeps the test from
    // passing on no work.
    EXPECT_GT(result.compared, 0u);
    EXPECT_EQ(result.mismatches, 0u);
    EXPECT_EQ(result.stray_cells, 0u);
}

// Each label becomes the end of a test name, as in
// Fonts/RealFontCells.EveryCellAgreesWithFreeType/Konatu, so labels must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fonts, RealFontCells,
    testing::Values(
        font_case{"Konatu", "/usr/share/fonts/truetype/konatu/Konatu.ttf", jis_target(), "", 15932},
        font_case{"gbsn00lp", "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf", gb2312_target(),
                  "* GB2312 mode\n", 16520},
        font_case{"dotum", "/usr/share/fonts/truetype/baekmuk/dotum.ttf", ksc5601_target(), "* KSC5601 mode\n",
                  17780},
        font_case{"sample", MIVO_SOURCE_DIR "/samples/sample.ttf", jis_target(), "", 15932}),
    [](const testing::TestParamInfo<font_case>& info) { return std::string(info.param.label); });

// The bundled sample must be a font that FreeType reads in full; a
// missing sample is a fault, not an environment gap.
TEST(SampleFont, FreeTypeReadsItsOutlines) {
    const std::string path = MIVO_SOURCE_DIR "/samples/sample.ttf";
    ASSERT_TRUE(fs::exists(path));
    const freetype_face font(path, charmap::windows_unicode);
    ASSERT_NE(font.face, nullptr);
    EXPECT_EQ(font.mac_family_name(), "mivo Sample");
    FT_UShort platform = 0, encoding = 0;
    ASSERT_TRUE(font.first_format4(platform, encoding));
    EXPECT_EQ(platform, 3);
    EXPECT_EQ(encoding, 1);
    // A Latin letter, a hiragana, a katakana, a kanji and a half-width katakana.
    for (std::uint32_t u : {0x41u, 0x3042u, 0x30A2u, 0x65E5u, 0xFF76u}) {
        SCOPED_TRACE(u);
        const FT_UInt glyph = font.glyph_of(u);
        // Glyph 0 is the font's missing-character glyph, which may have an outline of its own, so
        // loading it would prove nothing.
        ASSERT_NE(glyph, 0u);
        // FT_LOAD_NO_SCALE gives the outline in font units, so no pixel size has to be set first.
        ASSERT_EQ(FT_Load_Glyph(font.face, glyph, FT_LOAD_NO_SCALE), 0);
        EXPECT_GT(font.face->glyph->outline.n_points, 0);
    }
}

// A font whose first format 4 subtable is filed under the Unicode
// platform is refused, even though a (3, 1) one follows.
TEST(RealFontRefusal, UnicodePlatformFirstIsRefused) {
    const std::string path = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    REQUIRE_FONT(path);
    const freetype_face font(path, charmap::windows_unicode);
    ASSERT_NE(font.face, nullptr);
    FT_UShort platform = 0, encoding = 0;
    ASSERT_TRUE(font.first_format4(platform, encoding));
    ASSERT_EQ(platform, 0) << "the font no longer lists a platform 0 subtable first";

    const converted_font converted(path, {}, 255);
    // The cmap line still comes before the refusal, and the encoding in the message must be the
    // one FreeType reports for that same subtable.
    EXPECT_EQ(converted.run.out, "* \"ipag.ttf\"\n* cmap format 4\n# cannot convert this TTF file (PlatformId: 0, "
                                 "PlatformSpecificId: " +
                                     std::to_string(encoding) + ")\n");
    // Only the font itself may be in the directory. The name check catches a leftover output file,
    // and the count also catches an empty directory, where the loop checks nothing.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(converted.dir.path)) {
        ++entries;
        EXPECT_EQ(entry.path().filename(), "ipag.ttf");
    }
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace mivo::test
