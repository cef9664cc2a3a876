// The CFF fonts at hand given TrueType outlines, every face of every
// collection: each copy drawn by FreeType as the original is drawn, its
// outlines within the bound of the CFF curves (sampled glyphs here, every
// glyph of one face below), ots-sanitize and fontTools accepting it,
// maxp's maxima and the bearings as fontTools computes them, and the
// same cmap and the same BTRON files as the copy that keeps CFF outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "prep/copy_check.h"
#include "support/btron_cells.h"
#include "support/freetype_face.h"
#include "support/freetype_pieces.h"
#include "support/require_font.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// Prep's default run is tested here as a conversion of CFF curves to TrueType outlines, with two
// references for each copy. The original font gives the expected glyph numbers, curves and
// drawings, and a second copy made with --keep-outlines gives the expected cmap and BTRON files.
// The parameterized test goes through all faces of a collection but measures a sample of the
// glyphs; the plain test measures all glyphs of one face, shared among four threads whose results
// are merged after they are joined. Both tests hold outline distances to this one limit, in font
// units.
constexpr double bound = 1.0 + 0.5;  // the default tolerance, and half a unit for rounding
// Two outlines at 0.01 each make 0.02, so a measured distance of up to 1.52 units passes.
constexpr double sampler_slack = 0.02;  // the sampler's chords stray 0.01 from each outline
constexpr std::uint32_t glyph_stride = 97;  // glyphs sampled for the expensive checks

struct cff_file {
    const char* label;
    const char* path;
};

// Lets GoogleTest show the label for a parameter in its messages in place of the struct's bytes.
void PrintTo(const cff_file& f, std::ostream* out) { *out << f.label; }

// The glyph drawn at `px` unhinted, as coverage by pixel from the pen's
// origin.
std::map<std::pair<int, int>, int> drawn(FT_Face face, std::uint32_t glyph, int px) {
    // Comes back empty when the glyph cannot be loaded, and also for a glyph with no ink such as a
    // space; the caller cannot tell the two apart.
    std::map<std::pair<int, int>, int> pixels;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return pixels;
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
        for (unsigned column = 0; column < b.width; ++column) {
            // Rows are pitch bytes apart, which can be more than the width, so the offset is built
            // from the pitch. Each byte is one pixel's coverage.
            const int c = b.buffer[row * static_cast<unsigned>(b.pitch) + column];
            // The key is the pixel's place relative to the pen, with y growing upwards, so bitmaps
            // of different size or offset still line up. With bitmap_left 2 and bitmap_top 14,
            // column 5 of row 3 is stored at (7, 11). Pixels with no coverage are left out, and a
            // missing key means 0.
            if (c != 0) pixels[{face->glyph->bitmap_left + static_cast<int>(column), face->glyph->bitmap_top - static_cast<int>(row)}] = c;
        }
    }
    return pixels;
}

// The greatest difference in coverage of one pixel, 0 to 255.
int drawing_difference(FT_Face a, FT_Face b, std::uint32_t glyph, int px) {
    // Two passes cover the union of both drawings. The first compares each pixel of one with its
    // counterpart, or with 0 where there is none; the second adds the pixels found only in the
    // other. A pixel of coverage 200 present on one side alone thus counts as a difference of 200.
    const auto one = drawn(a, glyph, px), other = drawn(b, glyph, px);
    int worst = 0;
    for (const auto& [at, c] : one) {
        const auto found = other.find(at);
        worst = std::max(worst, std::abs(c - (found == other.end() ? 0 : found->second)));
    }
    for (const auto& [at, c] : other) {
        if (!one.count(at)) worst = std::max(worst, c);
    }
    return worst;
}

// fontTools reads every table with checksums checked, recomputes maxp
// from the glyphs, and checks head's box and each bearing against them.
constexpr const char* fonttools_check =
    "import sys\n"
    "from fontTools.ttLib import TTFont\n"
    "font = TTFont(sys.argv[1], checkChecksums=2)\n"
    "for tag in font.reader.keys(): font[tag]\n"
    "maxp = font['maxp']\n"
    "fields = ['maxPoints', 'maxContours', 'maxCompositePoints', 'maxCompositeContours',\n"
    "          'maxComponentElements', 'maxComponentDepth']\n"
    "stored = [getattr(maxp, f) for f in fields]\n"
    "maxp.recalc(font)\n"
    "computed = [getattr(maxp, f) for f in fields]\n"
    "assert stored == computed, (stored, computed)\n"
    "glyf, hmtx, head = font['glyf'], font['hmtx'], font['head']\n"
    "boxes = []\n"
    "for name in font.getGlyphOrder():\n"
    "    g = glyf[name]\n"
    "    if g.numberOfContours == 0:\n"
    "        continue\n"
    "    g.recalcBounds(glyf)\n"
    "    assert hmtx[name][1] == g.xMin, (name, hmtx[name], g.xMin)\n"
    "    boxes.append((g.xMin, g.yMin, g.xMax, g.yMax))\n"
    "box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))\n"
    "assert box == (head.xMin, head.yMin, head.xMax, head.yMax), box\n"
    "print(len(font.getGlyphOrder()), maxp.maxPoints, maxp.maxContours)\n";

// Joins the .zen file and, where the target writes one, the .han file into one run of bytes, so
// one comparison covers both. A failed mivo run gives an empty result; callers must check for
// that, since two failures would compare equal.
byte_vector btron_files(const std::string& dir, const std::string& font, const target_set& target) {
    std::vector<std::string> args{font};
    args.insert(args.end(), target.options.begin(), target.options.end());
    if (run_mivo(args, dir).status != 0) return {};
    const std::string stem = dir + "/" + fs::path(font).stem().string();
    byte_vector both = read_file(stem + ".zen");
    if (target.writes_han) {
        const byte_vector han = read_file(stem + ".han");
        both.insert(both.end(), han.begin(), han.end());
    }
    return both;
}

class RealTrueTypeCopies : public testing::TestWithParam<cff_file> {};

TEST_P(RealTrueTypeCopies, EveryFaceDrawsAsTheOriginal) {
    const cff_file& f = GetParam();
    REQUIRE_FONT(f.path);
    REQUIRE_VALIDATORS();
    const temp_dir dir;
    const std::string base = fs::path(f.path).filename();
    // The two copies of a face differ only in their extension, so mivo would give both the same
    // .zen and .han names. A directory for each keeps one set of results from replacing the other.
    fs::create_directory(dir.path + "/kept");
    fs::create_symlink(f.path, dir.path + "/" + base);
    fs::create_symlink(f.path, dir.path + "/kept/" + base);
    const run_result run = run_prep({base}, dir.path);
    ASSERT_EQ(run.status, 0) << run.out;
    const run_result kept = run_prep({base, "--keep-outlines"}, dir.path + "/kept");
    ASSERT_EQ(kept.status, 0) << kept.out;

    std::size_t faces = 0;
    // The starred conversion skips the quoted name without storing or counting it, so a full match
    // returns 1, for the number alone. A second line reading "* a collection of 10 fonts" sets
    // faces to 10. If prep's wording changes, the test stops here instead of looping over no
    // faces.
    ASSERT_EQ(std::sscanf(run.out.c_str(), "* \"%*[^\"]\"\n* a collection of %zu fonts", &faces), 1) << run.out;
    EXPECT_GE(faces, 5u);
    for (std::size_t i = 0; i < faces; ++i) {
        const std::string stem = fs::path(base).stem().string() + "-" + std::to_string(i) + "-bt";
        SCOPED_TRACE(stem);
        const std::string copy_path = dir.path + "/" + stem + ".ttf", kept_path = dir.path + "/kept/" + stem + ".otf";
        const byte_vector copy = read_file(copy_path), kept_copy = read_file(kept_path);
        const sfnt_directory copied = expect_valid_copy(copy);
        // This is the sfnt version of a font with TrueType outlines; one with CFF outlines carries
        // the tag OTTO.
        EXPECT_EQ(copied.version, 0x00010000u);
        EXPECT_EQ(table_of(copy, copied, "cmap"), table_of(kept_copy, read_directory(kept_copy), "cmap"));
        EXPECT_EQ(run_program("/usr/bin/ots-sanitize", {copy_path, dir.path + "/ots.out"}).status, 0)
            << "ots-sanitize refuses the copy";
        // The script checks every glyph's bearing and box, and it runs for the first face of each
        // file only. A failed assertion in it makes python3 exit with a nonzero status, and the
        // message printed on failure includes its error output.
        if (i == 0) {
            const run_result fonttools = run_program("/usr/bin/python3", {"-c", fonttools_check, copy_path});
            EXPECT_EQ(fonttools.status, 0) << fonttools.out << fonttools.err;
            std::printf("[ figures  ] %s: fontTools: glyphs, maxPoints, maxContours %s", stem.c_str(), fonttools.out.c_str());
        }
        for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
            const byte_vector turned = btron_files(dir.path, stem + ".ttf", *target);
            // Needed before the comparison: btron_files returns nothing on failure, and two empty
            // results would pass as equal.
            EXPECT_FALSE(turned.empty());
            EXPECT_TRUE(turned == btron_files(dir.path + "/kept", stem + ".otf", *target)) << target->name;
        }

        const freetype_face original(f.path, charmap::unicode, static_cast<long>(i)), after(copy_path, charmap::unicode);
        ASSERT_TRUE(original.face && after.face);
        // The loops below use one glyph number for both fonts, which makes sense only if both hold
        // the same number of glyphs; a difference therefore ends the test.
        ASSERT_EQ(original.face->num_glyphs, after.face->num_glyphs);
        std::size_t mismatches = 0, mapped = 0;
        FT_UInt glyph = 0;
        for (FT_ULong u = FT_Get_First_Char(original.face, &glyph); glyph != 0;
             u = FT_Get_Next_Char(original.face, u, &glyph)) {
            ++mapped;
            if (after.glyph_of(static_cast<std::uint32_t>(u)) != glyph && ++mismatches <= 5) {
                ADD_FAILURE() << "U+" << std::hex << u;
            }
        }
        EXPECT_EQ(mismatches, 0u);
        double worst = 0;
        std::map<int, int> worst_pixel;
        std::size_t sampled = 0;
        piece_list before_pieces, after_pieces;
        // The starting glyph moves with the face, so faces of one collection sample different
        // glyphs: face 0 takes 0, 97, 194 and face 1 takes 1, 98, 195.
        for (std::uint32_t g = i % glyph_stride; g < static_cast<std::uint32_t>(original.face->num_glyphs);
             g += glyph_stride) {
            ++sampled;
            ASSERT_TRUE(glyph_pieces(original.face, g, before_pieces));
            ASSERT_TRUE(glyph_pieces(after.face, g, after_pieces));
            const double distance = outline_distance(before_pieces, after_pieces, 2 * bound);
            EXPECT_LE(distance, bound + sampler_slack) << "glyph " << g;
            worst = std::max(worst, distance);
            for (const int px : {16, 24, 64}) {
                const int difference = drawing_difference(original.face, after.face, g, px);
                // An edge pixel's coverage moves by the share of it that
                // the bound sweeps, for each of up to two edges through it,
                // and by FreeType flattening cubic and quadratic curves
                // differently (up to about 45 at 16 px); a pixel inside or
                // outside the shape would move by all 255.
                const double swept = 255.0 * bound * px / original.face->units_per_EM;
                // The allowance grows with the size drawn. For a face of 1000 units per em, swept
                // is 255 * 1.5 * 16 / 1000 = 6.12 at 16 px, giving a limit of about 60; at 64 px
                // it is 24.48, giving about 97. Both stay well below the 255 of a pixel that is
                // wholly wrong.
                EXPECT_LE(difference, 2 * swept + 48) << "glyph " << g << " at " << px << " px";
                worst_pixel[px] = std::max(worst_pixel[px], difference);
            }
        }
        std::printf("[ figures  ] %s: %zu characters mapped alike; %zu glyphs sampled: farthest %.3f units, "
                    "greatest pixel difference at 16, 24, 64 px %d, %d, %d of 255\n",
                    stem.c_str(), mapped, sampled, worst, worst_pixel[16], worst_pixel[24], worst_pixel[64]);
    }
}

// These run under names such as Fonts/RealTrueTypeCopies.EveryFaceDrawsAsTheOriginal/SansRegular.
// The plain test below has the same suite name without the prefix and does not use the fixture.
INSTANTIATE_TEST_SUITE_P(Fonts, RealTrueTypeCopies,
                         testing::Values(cff_file{"SansRegular", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
                                         cff_file{"SansBold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
                                         cff_file{"SerifRegular", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"},
                                         cff_file{"SerifBold", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"}),
                         [](const testing::TestParamInfo<cff_file>& info) { return std::string(info.param.label); });

// Every glyph of Noto Serif CJK JP Bold, whose rounding would pass the
// bound most often if unchecked, measured against its CFF curves.
TEST(RealTrueTypeCopies, EveryGlyphOfOneFaceWithinTheBound) {
    const char* path = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc";
    REQUIRE_FONT(path);
    const temp_dir dir;
    fs::create_symlink(path, dir.path + "/serif.ttc");
    const run_result run = run_prep({"serif.ttc", "-i", "0", "-o", "serif.ttf"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.out;
    // Four threads, each with faces of its own, take every fourth glyph.
    constexpr unsigned threads = 4;
    // What one thread gathers. Messages are kept as strings, so failures are reported by the main
    // thread after the join.
    struct share {
        double worst = 0;
        std::uint32_t worst_glyph = 0, failures = 0, unloaded = 0;
        std::uint64_t points = 0;
        std::vector<std::string> examples;
    };
    // Sized before any thread starts and not resized afterwards, so each thread's reference to its
    // own element stays valid and no lock is needed.
    std::vector<share> shares(threads);
    std::uint32_t count = 0;
    {
        const freetype_face probe(path);
        // Has to come before the first thread is started: a failed ASSERT returns from the test,
        // and destroying a thread that has not been joined would end the whole program.
        ASSERT_TRUE(probe.face);
        count = static_cast<std::uint32_t>(probe.face->num_glyphs);
    }
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // The number t is captured by value because the loop changes it while the threads run.
        // Everything else is captured by reference, which holds because the join below comes
        // before those variables go out of scope.
        workers.emplace_back([&, t] {
            share& s = shares[t];
            const freetype_face original(path, charmap::as_opened, 0), after(dir.path + "/serif.ttf");
            piece_list before_pieces, after_pieces;
            for (std::uint32_t g = t; g < count; g += threads) {
                // If a face did not open, each glyph of this thread's share is counted as unloaded
                // and no null face is touched. The unloaded total is then checked at the end, so
                // skipped glyphs cannot pass unnoticed.
                if (!original.face || !after.face || !glyph_pieces(original.face, g, before_pieces) ||
                    !glyph_pieces(after.face, g, after_pieces)) {
                    ++s.unloaded;
                    continue;
                }
                // Reads the copy's glyph slot, so it relies on the glyph_pieces call just made for
                // after.face and must come before the next glyph is loaded.
                s.points += static_cast<std::uint64_t>(after.face->glyph->outline.n_points);
                const double distance = outline_distance(before_pieces, after_pieces, 2 * bound);
                if (distance > s.worst) s.worst = distance, s.worst_glyph = g;
                // Each thread keeps at most five messages, so the report has no more than twenty,
                // while failures counts all of them.
                if (distance > bound + sampler_slack && ++s.failures <= 5) {
                    s.examples.push_back("glyph " + std::to_string(g) + ": " + std::to_string(distance));
                }
            }
        });
    }
    // The shares may be read only once all threads have finished; the join is the only thing that
    // orders their writes before the reads below.
    for (std::thread& w : workers) w.join();
    double worst = 0;
    std::uint32_t worst_glyph = 0, failures = 0, unloaded = 0;
    std::uint64_t points = 0;
    for (const share& s : shares) {
        // A tie keeps the value met first, in thread order and not in glyph order: if glyphs 5 and
        // 8 are equally far, 8 is named, since it belongs to thread 0 and 5 to thread 1.
        if (s.worst > worst) worst = s.worst, worst_glyph = s.worst_glyph;
        failures += s.failures;
        unloaded += s.unloaded;
        points += s.points;
        for (const std::string& e : s.examples) ADD_FAILURE() << e;
    }
    EXPECT_EQ(failures, 0u);
    EXPECT_EQ(unloaded, 0u);
    std::printf("[ figures  ] %u glyphs: farthest %.3f units (glyph %u), %.1f points a glyph\n", count, worst,
                worst_glyph, static_cast<double>(points) / count);
}

}  // namespace
}  // namespace mivo::test
