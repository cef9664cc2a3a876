// CFF outlines turned into TrueType ones: the curve approximation held
// to its bound by an independent sampler, and whole copies of small CFF
// fonts read back through FreeType: shapes, direction, metrics, tables,
// faults and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "prep/copy_check.h"
#include "prep/cubic_to_quadratic.h"
#include "support/btron_cells.h"
#include "support/cff_font.h"
#include "support/freetype_face.h"
#include "support/freetype_pieces.h"
#include FT_OUTLINE_H

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// Measures the distance between outlines held as lists of line, quadratic and cubic pieces, so
// that converted curves are judged by where they run. The curve tests call cubic_to_quadratic
// directly on a shared table of awkward cubics. The font tests build a small CFF font from
// charstrings, run mivo-prep on it in a temporary directory, then compare the written file with
// the input, both as table bytes and as outlines loaded by FreeType. Glyph numbers in their
// expectations are positions in the list from fixture_glyphs, so reordering or reshaping those
// glyphs changes expected values in several tests.
plane_point plane(unit_point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The spline from p0 over `off` to p3 as pieces, each implied on-curve
// point halfway between two off-curve ones.
piece_list spline_pieces(unit_point p0, const std::vector<unit_point>& off, unit_point p3) {
    // No off-curve point means the spline is a straight line, the form cubic_to_quadratic gives
    // with 0 pieces.
    if (off.empty()) return {{2, {plane(p0), plane(p3)}}};
    piece_list pieces;
    plane_point start = plane(p0);
    for (std::size_t i = 0; i < off.size(); ++i) {
        const plane_point q = plane(off[i]);
        // N off-curve points make N pieces, and only the last ends on p3. The midpoints are taken
        // in double, so they are not rounded: between (0, 1) and (1, 2) the curve passes (0.5,
        // 1.5).
        const plane_point end = i + 1 == off.size() ? plane(p3)
                                                    : plane_point{(q.x + off[i + 1].x) / 2, (q.y + off[i + 1].y) / 2};
        pieces.push_back({3, {start, q, end}});
        start = end;
    }
    return pieces;
}

// One cubic: p holds the start, the two control points and the end, in that order.
struct cubic_case {
    const char* label;
    unit_point p[4];
};

// Shared by the distance test and the piece count test. The table covers inflections,
// self-crossings, near-straight runs close to the 16-bit limits, and curves whose control points
// or even all four points coincide.
const std::vector<cubic_case>& cubic_cases() {
    static const std::vector<cubic_case> cases{
        {"quarter circle", {{500, 0}, {500, 276}, {276, 500}, {0, 500}}},
        {"S curve", {{0, 0}, {600, 0}, {-200, 800}, {400, 800}}},
        {"loop", {{0, 0}, {1000, 1000}, {-500, 1000}, {500, 0}}},
        {"cusp", {{0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}},
        {"tiny", {{0, 0}, {1, 2}, {2, 1}, {3, 0}}},
        {"flat and long", {{-30000, 0}, {-10000, 3}, {10000, -3}, {30000, 0}}},
        {"wide", {{-30000, -30000}, {30000, -30000}, {30000, 30000}, {-30000, 30000}}},
        {"controls on the ends", {{0, 0}, {0, 0}, {700, 300}, {700, 300}}},
        {"one point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
        {"hairpin", {{0, 0}, {2000, 1}, {2000, 2}, {0, 3}}},
    };
    return cases;
}

TEST(CubicToQuadratic, EverySplineStaysWithinTheToleranceAndHalfAUnit) {
    for (const cubic_case& c : cubic_cases()) {
        for (const double tolerance : {0.5, 1.0, 2.5, 10.0}) {
            SCOPED_TRACE(std::string(c.label) + ", tolerance " + std::to_string(tolerance));
            std::vector<unit_point> off;
            const int pieces = cubic_to_quadratic(c.p[0], c.p[1], c.p[2], c.p[3], tolerance, off);
            // A spline has one quadratic piece for each off-curve point, so the returned count and
            // the list have to agree, also at 0 for a line.
            EXPECT_EQ(static_cast<std::size_t>(pieces), off.size());
            EXPECT_LE(pieces, max_quadratic_pieces);
            const piece_list cubic{{4, {plane(c.p[0]), plane(c.p[1]), plane(c.p[2]), plane(c.p[3])}}};
            // 0.01: the sampler's own chords.
            EXPECT_LE(outline_distance(cubic, spline_pieces(c.p[0], off, c.p[3]), 2 * tolerance), tolerance + 0.5 + 0.01);
        }
    }
}

TEST(CubicToQuadratic, LinesAndQuadraticsTakeTheFewestPieces) {
    std::vector<unit_point> off;
    // The control points lie at thirds of the line y = x / 2, so the cubic needs no off-curve
    // point at all.
    EXPECT_EQ(cubic_to_quadratic({0, 0}, {100, 50}, {200, 100}, {300, 150}, 1, off), 0) << "a straight line";
    EXPECT_TRUE(off.empty());
    // A quadratic raised to a cubic: its control point comes back.
    EXPECT_EQ(cubic_to_quadratic({0, 0}, {200, 400}, {400, 500}, {600, 300}, 1, off), 1);
    // Stops here unless there is exactly one point, since the next check reads off[0].
    ASSERT_EQ(off.size(), 1u);
    // Raising a quadratic puts the first cubic control two thirds of the way from the start to the
    // quadratic's control q. From the start (0, 0), 2/3 of q is (200, 400), so q is (300, 600);
    // the end (600, 300) with (400, 500) gives the same point.
    EXPECT_EQ(off[0], (unit_point{300, 600}));

    // A finer tolerance never takes fewer pieces.
    for (const cubic_case& c : cubic_cases()) {
        int previous = 0;
        // The tolerances have to run from coarse to fine, because each count is compared with the
        // one before it.
        for (const double tolerance : {50.0, 10.0, 2.0, 1.0, 0.5}) {
            off.clear();
            const int pieces = cubic_to_quadratic(c.p[0], c.p[1], c.p[2], c.p[3], tolerance, off);
            EXPECT_GE(pieces, previous) << c.label << ", tolerance " << tolerance;
            previous = pieces;
        }
    }
}

// The glyphs of the fixture font: .notdef a box, 'A' a square, 'B' a
// ring of curves (two contours) set 50 units in, 'C' empty.
std::vector<byte_vector> fixture_glyphs() {
    // Coordinates are relative to the current point, also across contours. The ring's outer
    // contour starts at (50, 350), runs through (400, 0), (750, 350) and (400, 700) and returns;
    // move(100, 0) then starts the inner one at (150, 350). Outer contours run counterclockwise
    // and the inner one clockwise, the PostScript direction that the orientation check relies on.
    // The tops 700, 600 and 700 are used by the vertical origins test.
    return {charstring{}.move(50, 0).line(400, 0).line(0, 700).line(-400, 0).end(),
            charstring{}.move(100, 0).line(600, 0).line(0, 600).line(-600, 0).end(),
            charstring{}
                .move(50, 350).curve(0, -193, 157, -157, 193, 0).curve(193, 0, 157, 157, 0, 193)
                .curve(0, 193, -157, 157, -193, 0).curve(-193, 0, -157, -157, 0, -193)
                .move(100, 0).curve(0, 138, 112, 112, 138, 0).curve(138, 0, 112, -112, 0, -138)
                .curve(0, -138, -112, -112, -138, 0).curve(-138, 0, -112, 112, 0, 138).end(),
            charstring{}.end()};
}

// Reads a big-endian signed value: the bytes FF CE give -50. Neither reader checks bounds, so the
// table must hold at least at + 2 bytes.
std::int16_t s16(const byte_vector& t, std::size_t at) { return static_cast<std::int16_t>(t[at] << 8 | t[at + 1]); }
std::uint16_t u16(const byte_vector& t, std::size_t at) { return static_cast<std::uint16_t>(t[at] << 8 | t[at + 1]); }

TEST(TrueTypeCopies, FixtureGlyphsKeepTheirShapeTurnedAndPlacedByTheirOutlines) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.otf", cff_font(fixture_glyphs())));
    const run_result run = run_prep({"f.otf"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("* turned the CFF outlines of 4 glyphs into TrueType outlines, within 1 unit, without "
                           "hints\n* wrote \"f-bt.ttf\"\n"),
              std::string::npos)
        << run.out;
    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    const sfnt_directory copied = expect_valid_copy(copy);
    EXPECT_EQ(copied.version, 0x00010000u);
    for (const sfnt_table& t : copied.tables) EXPECT_NE(t.tag, "CFF ");
    const byte_vector maxp = table_of(copy, copied, "maxp"), head = table_of(copy, copied, "head");
    const byte_vector hmtx = table_of(copy, copied, "hmtx"), hhea = table_of(copy, copied, "hhea");
    const byte_vector post = table_of(copy, copied, "post");
    // Version 1.0 of maxp takes 32 bytes, while the 0.5 version used with CFF has 6. The reads
    // further into the table depend on this size.
    ASSERT_EQ(maxp.size(), 32u);
    EXPECT_EQ(u16(maxp, 0), 1u) << "maxp version 1.0";
    EXPECT_EQ(u16(maxp, 4), 4u);
    EXPECT_EQ(u16(maxp, 14), 2u) << "maxZones";
    EXPECT_EQ(u16(post, 0), 3u);
    EXPECT_EQ(s16(head, 50), 0) << "short offsets";
    // Bit 1 of head's flags promises that each glyph's xMin equals its left side bearing, which
    // the loop then checks against hmtx glyph by glyph.
    EXPECT_TRUE(u16(head, 16) & 2) << "left side bearing at x = 0";

    const freetype_face original(dir.path + "/f.otf"), turned(dir.path + "/f-bt.ttf");
    ASSERT_TRUE(original.face && turned.face);
    EXPECT_TRUE(FT_IS_SFNT(turned.face));
    int max_points = 0, max_contours = 0;
    std::int64_t x_min = 0, x_max = 0, min_right = 1 << 30;
    for (std::uint32_t g = 0; g < 4; ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g));
        piece_list before, after;
        ASSERT_TRUE(glyph_pieces(original.face, g, before));
        // The outline is read from the face's glyph slot, so this has to follow the glyph_pieces
        // call that loads glyph g. The two faces have separate slots, so loading the turned glyph
        // leaves this one in place.
        const FT_Outline cubic = original.face->glyph->outline;
        const int contours = cubic.n_contours;
        const FT_Orientation cubic_turn = FT_Outline_Get_Orientation(&original.face->glyph->outline);
        ASSERT_TRUE(glyph_pieces(turned.face, g, after));
        const FT_Outline& quadratic = turned.face->glyph->outline;
        // The default tolerance of 1 unit plus half a unit, with the sampler's 0.01 on top.
        EXPECT_LE(outline_distance(before, after), 1.5 + 0.01);
        EXPECT_EQ(quadratic.n_contours, contours);
        for (int k = 0; k < quadratic.n_points; ++k) EXPECT_NE(FT_CURVE_TAG(quadratic.tags[k]), FT_CURVE_TAG_CUBIC);
        if (contours > 0) {
            EXPECT_EQ(cubic_turn, FT_ORIENTATION_POSTSCRIPT);
            // TrueType fills to the right of a contour's direction and PostScript to the left, so
            // every contour has to be reversed. A copy with the right shape but the old direction
            // passes the distance check and fails here.
            EXPECT_EQ(FT_Outline_Get_Orientation(&turned.face->glyph->outline), FT_ORIENTATION_TRUETYPE);
            FT_BBox box;
            FT_Outline_Get_CBox(&turned.face->glyph->outline, &box);
            EXPECT_EQ(s16(hmtx, 4 * g + 2), box.xMin) << "hmtx's bearing is the outline's xMin";
            // Glyph 0 sets the starting values and must therefore have contours. Starting the
            // minimum from 0 would hide the real xMin, which is 50 in the CFF outlines.
            x_min = g == 0 ? box.xMin : std::min<std::int64_t>(x_min, box.xMin);
            x_max = g == 0 ? box.xMax : std::max<std::int64_t>(x_max, box.xMax);
            // Takes 1000 as the advance of every glyph. In the CFF outlines the ring reaches x =
            // 750, the furthest of all, which leaves a right bearing of 250. The empty glyph does
            // not count towards the extremes.
            min_right = std::min<std::int64_t>(min_right, 1000 - box.xMax);
        } else {
            EXPECT_EQ(s16(hmtx, 4 * g + 2), 0);
        }
        max_points = std::max<int>(max_points, quadratic.n_points);
        max_contours = std::max<int>(max_contours, quadratic.n_contours);
    }
    EXPECT_EQ(u16(maxp, 6), max_points);
    EXPECT_EQ(u16(maxp, 8), max_contours);
    EXPECT_EQ(s16(head, 36), x_min);
    EXPECT_EQ(s16(head, 40), x_max);
    EXPECT_EQ(s16(hhea, 12), x_min) << "minLeftSideBearing";
    EXPECT_EQ(s16(hhea, 14), min_right) << "minRightSideBearing";
    EXPECT_EQ(s16(hhea, 16), x_max) << "xMaxExtent";
    // Each hmtx entry is 4 bytes, the advance and then the bearing, so glyph 2's bearing is at 2 *
    // 4 + 2 = 10.
    EXPECT_EQ(s16(hmtx, 2 * 4 + 2), 50) << "the ring keeps its place";

    // mivo maps the copy's characters as it maps those of the copy that
    // keeps the CFF outlines.
    const run_result kept = run_prep({"f.otf", "--keep-outlines"}, dir.path);
    ASSERT_EQ(kept.status, 0) << kept.out;
    EXPECT_NE(kept.out.find("* wrote \"f-bt.otf\""), std::string::npos);
    EXPECT_EQ(kept.out.find("turned"), std::string::npos);
    // With --keep-outlines the CFF table has to come through byte for byte.
    EXPECT_EQ(table_of(read_file(dir.path + "/f-bt.otf"), read_directory(read_file(dir.path + "/f-bt.otf")), "CFF "),
              cff_table(fixture_glyphs()));
    for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
        EXPECT_EQ(mivo_cells(dir.path, "f-bt.ttf", *target), mivo_cells(dir.path, "f-bt.otf", *target)) << target->name;
    }

    // A coarser tolerance: fewer points, still within its bound.
    const run_result coarse = run_prep({"f.otf", "--tolerance", "12.5", "-o", "coarse.ttf"}, dir.path);
    ASSERT_EQ(coarse.status, 0) << coarse.out;
    EXPECT_NE(coarse.out.find("within 12.5 units, without hints"), std::string::npos);
    const freetype_face rough(dir.path + "/coarse.ttf");
    piece_list before, after;
    ASSERT_TRUE(glyph_pieces(original.face, 2, before) && glyph_pieces(rough.face, 2, after));
    EXPECT_LE(outline_distance(before, after, 25), 13.0 + 0.01);
    // The ring has the most points of the four glyphs, as the squares have only their corners, so
    // max_points is the ring's count at the default tolerance.
    EXPECT_LT(rough.face->glyph->outline.n_points, max_points);
}

// With vertical metrics, each glyph keeps its vertical origin: VORG's, or
// else the top of its CFF outline plus its top side bearing.
TEST(TrueTypeCopies, VerticalOriginsStay) {
    byte_vector vhea(36, 0);
    vhea[1] = 1;
    vhea[35] = 4;  // numOfLongVerMetrics
    byte_vector vmtx;
    for (int g = 0; g < 4; ++g) {
        // A 4-byte entry for each glyph: the advance 0x03E8 = 1000, then a top side bearing of 0,
        // 10, 20 or 30.
        for (const int b : {0x03, 0xE8, 0x00, 10 * g}) vmtx.push_back(static_cast<std::uint8_t>(b));
    }
    const byte_vector vorg{0, 1, 0, 0, 0x03, 0x70, 0, 1, 0, 2, 0x03, 0x20};  // 880 by default, glyph 2 at 800
    struct vertical_case {
        const char* label;
        bool with_vorg;
        std::int16_t origins[3];  // glyphs 0 to 2 (3 is empty)
    };
    // Without VORG: the CFF tops (700, 600, 700) plus the bearings 0, 10, 20.
    for (const vertical_case& c : {vertical_case{"VORG", true, {880, 880, 800}},
                                   vertical_case{"no VORG", false, {700, 610, 720}}}) {
        SCOPED_TRACE(c.label);
        std::vector<table_entry> extra{{"vhea", vhea}, {"vmtx", vmtx}};
        if (c.with_vorg) extra.push_back({"VORG", vorg});
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/v.otf", cff_font(fixture_glyphs(), extra)));
        const run_result run = run_prep({"v.otf"}, dir.path);
        ASSERT_EQ(run.status, 0) << run.out;
        const byte_vector copy = read_file(dir.path + "/v-bt.ttf");
        const sfnt_directory copied = expect_valid_copy(copy);
        // VORG belongs to CFF fonts. In a TrueType copy the origin survives only as the glyph's
        // top plus its top side bearing, so the bearings have to carry it.
        for (const sfnt_table& t : copied.tables) EXPECT_NE(t.tag, "VORG");
        const byte_vector new_vmtx = table_of(copy, copied, "vmtx"), new_vhea = table_of(copy, copied, "vhea");
        const freetype_face turned(dir.path + "/v-bt.ttf");
        std::int64_t min_top = 1 << 30;
        for (std::uint32_t g = 0; g < 3; ++g) {
            piece_list pieces;
            ASSERT_TRUE(glyph_pieces(turned.face, g, pieces));
            FT_BBox box;
            FT_Outline_Get_CBox(&turned.face->glyph->outline, &box);
            // The bearing is worked out anew from the origin. With VORG, glyph 0 has its origin at
            // 880 and a top of 700 in the CFF font, so its bearing goes from 0 to about 180.
            // Without VORG it stays near 0.
            EXPECT_EQ(s16(new_vmtx, 4 * g + 2), c.origins[g] - box.yMax) << "glyph " << g;
            min_top = std::min<std::int64_t>(min_top, c.origins[g] - box.yMax);
        }
        EXPECT_EQ(s16(new_vmtx, 4 * 3 + 2), 30) << "an empty glyph keeps its bearing";
        // The minimum leaves out the empty glyph. In the VORG case this shows: the other bearings
        // are about 180, 280 and 100, so counting the empty glyph's 30 would give a wrong minimum.
        EXPECT_EQ(s16(new_vhea, 12), min_top);
    }
}

// What a copy makes of glyphs it cannot turn: empty when FreeType cannot
// load them, no copy at all when they leave TrueType's coordinates.
TEST(TrueTypeCopies, GlyphsThatCannotBeTurned) {
    byte_vector overflow;  // more numbers than a charstring's stack holds
    for (int k = 0; k < 60; ++k) overflow.push_back(139);
    const byte_vector broken = charstring{}.move(100, 100).raw(overflow).line(10, 10).end();
    // The ends at x = -20000 and 20000 each fit 16 bits, but TrueType stores points as
    // differences, and 40000 passes 32767. The curve's controls are evenly spaced on one line, so
    // it can become a single straight step; as a curve, its three charstring numbers each stay
    // within 16 bits.
    const byte_vector too_wide = charstring{}.move(-20000, 0).curve(13333, 0, 13333, 0, 13334, 0).line(0, 10).end();
    struct bad_case {
        const char* label;
        std::vector<byte_vector> glyphs;
        int status;
        const char* line;
    };
    std::vector<byte_vector> many_broken = fixture_glyphs();
    // The fixture has glyphs 0 to 3, so the seven broken ones are 4 to 10. The report names the
    // first five and ends with dots.
    for (int k = 0; k < 7; ++k) many_broken.push_back(broken);
    std::vector<byte_vector> one_broken = fixture_glyphs();
    one_broken[1] = broken;
    std::vector<byte_vector> wide = fixture_glyphs();
    wide.push_back(too_wide);
    const std::vector<bad_case> cases{
        {"one broken", one_broken, 0, "* left 1 glyph empty: FreeType cannot load it (glyph 1)\n"},
        {"seven broken", many_broken, 0,
         "* left 7 glyphs empty: FreeType cannot load them (glyphs 4, 5, 6, 7, 8, ...)\n"},
        {"too wide", wide, 1,
         "# glyph 4 has coordinates outside TrueType's 16-bit range; --keep-outlines copies the font with its CFF "
         "outlines\n"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.label);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/b.otf", cff_font(c.glyphs)));
        const run_result run = run_prep({"b.otf"}, dir.path);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        // A refused font must leave no output file behind, while glyphs left empty still give a
        // whole copy with status 0.
        EXPECT_EQ(fs::exists(dir.path + "/b-bt.ttf"), c.status == 0);
        if (c.status != 0) continue;
        const freetype_face turned(dir.path + "/b-bt.ttf");
        ASSERT_TRUE(turned.face);
        for (std::uint32_t g = 0; g < c.glyphs.size(); ++g) {
            piece_list pieces;
            // Every glyph has to load from the copy, including the broken ones, which are now
            // empty.
            EXPECT_TRUE(glyph_pieces(turned.face, g, pieces)) << g;
        }
    }
}

TEST(TrueTypeCopies, CommandLine) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.otf", cff_font(fixture_glyphs())));
    struct line_case {
        std::vector<std::string> args;
        // Empty when the usage text comes first. A well-formed number out of range, or --tolerance
        // together with --keep-outlines, gets a line of its own; malformed, missing or repeated
        // values get the usage text alone.
        const char* problem;  // the line before the usage text, if any
    };
    const std::vector<line_case> cases{
        {{"f.otf", "--tolerance", "0.4"}, "mivo-prep: --tolerance takes a number of font units from 0.5 to 100, not 0.4\n"},
        {{"f.otf", "--tolerance", "101"}, "mivo-prep: --tolerance takes a number of font units from 0.5 to 100, not 101\n"},
        {{"f.otf", "--tolerance", "1,5"}, ""},
        {{"f.otf", "--tolerance", "-1"}, ""},
        {{"f.otf", "--tolerance", "."}, ""},
        {{"f.otf", "--tolerance"}, ""},
        {{"f.otf", "--tolerance", "1", "--tolerance", "2"}, ""},
        {{"f.otf", "--keep-outlines", "--keep-outlines"}, ""},
        {{"f.otf", "--tolerance", "2", "--keep-outlines"},
         "mivo-prep: --tolerance is for TrueType outlines, and --keep-outlines keeps the CFF ones\n"},
        {{"f.otf", "-l", "--keep-outlines"}, ""},
        {{"f.otf", "-l", "--tolerance", "2"}, ""},
    };
    for (const line_case& c : cases) {
        std::string label;
        for (const std::string& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        const run_result run = run_prep(c.args, dir.path);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 matches only at the start, so nothing may be printed before the
        // problem line or the usage text.
        EXPECT_EQ(run.err.rfind(std::string(c.problem) + "usage: mivo-prep", 0), 0u) << run.err;
        // All cases share one directory, so a file written by any of them would also fail the
        // later ones. The run that succeeds has to come after the loop for the same reason.
        EXPECT_FALSE(fs::exists(dir.path + "/f-bt.ttf"));
    }
    // The lowest tolerance accepted, which shows that the range includes its lower end.
    const run_result fine = run_prep({"f.otf", "--tolerance", "0.5"}, dir.path);
    EXPECT_EQ(fine.status, 0) << fine.out;
    EXPECT_NE(fine.out.find("within 0.5 units"), std::string::npos);
}

}  // namespace
}  // namespace mivo::test
