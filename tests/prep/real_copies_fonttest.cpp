// Real fonts and their copies (a CFF font's keeping its outlines, whose
// TrueType ones truetype_copies_fonttest.cpp checks), read by FreeType:
// the same glyph for every character of JIS X 0208, JIS X 0201, GB2312
// and KS C 5601 and for every character the original maps; the tables
// kept; checksums; ots-sanitize;
// mivo converting the copy in every mode with FreeType's cells; and the
// family name in the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "code/unicode.h"
#include "prep/copy_check.h"
#include "support/btron_cells.h"
#include "support/freetype_face.h"
#include "support/require_font.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// Each parameterized test links an installed font into a fresh temporary directory, runs prep
// there through run_prep, and judges the copy against the original, whose glyph numbers serve as
// the reference. The checks then run in stages: the copy's structure, its character map as
// FreeType sees it, and the cells mivo writes from it. Later stages read files that earlier ones
// wrote, so a failed prep or mivo run stops the test by an ASSERT, while differences found in the
// comparisons are counted and reported together. The two suites using --windows-forms predict the
// permitted changes from windows_forms() and from the lines prep prints, then demand that nothing
// else differs.
struct real_font {
    const char* label;
    const char* path;
    std::size_t members;  // 0: a single font
    const char* extension = ".ttf";
    std::vector<std::string> options = {};  // a CFF font's copy keeps its outlines here
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const real_font& f, std::ostream* out) { *out << f.label; }

// A lookup result of 0 is taken as "no code in that set", so a character counts as soon as one of
// the three sets has it.
bool in_a_character_set(std::uint32_t u) {
    return unicode_to_jis(u) != 0 || unicode_to_gb2312(u) != 0 || unicode_to_ksc5601(u) != 0;
}

// The index selects the face inside a collection; the tests pass 0 for a copy, which holds one
// font. The scratch file receives the sanitized font and is overwritten by each call in a test;
// only the exit status is used.
int ots_status(const std::string& font, const std::string& scratch, std::size_t index) {
    return run_program("/usr/bin/ots-sanitize", {font, scratch, std::to_string(index)}).status;
}

// fontTools reads every table of the copy with checksum checking on.
int fonttools_status(const std::string& font) {
    // Reading through font.reader fetches a table's raw bytes, which is where the checksum is
    // compared, without parsing the table. With checkChecksums=2 a mismatch raises an exception,
    // so python3 exits with a nonzero status.
    const char* script =
        "import sys\nfrom fontTools.ttLib import TTFont\n"
        "font = TTFont(sys.argv[1], checkChecksums=2)\n"
        "for tag in font.reader.keys(): font.reader[tag]\n";
    return run_program("/usr/bin/python3", {"-c", script, font}).status;
}

class RealCopies : public testing::TestWithParam<real_font> {};

// One prep run yields a copy for each member, and the loop takes each copy through every check
// before the next. The glyphs expected in mivo's cells come from the original font and not from
// the copy, so an error in the copy's map cannot hide itself.
TEST_P(RealCopies, SameGlyphsValidAndConvertible) {
    const real_font& f = GetParam();
    REQUIRE_FONT(f.path);
    REQUIRE_VALIDATORS();
    const temp_dir dir;
    const std::string base = fs::path(f.path).filename();
    // Prep runs in the temporary directory on this relative name, and the copies are read back
    // from beside the link. The directory of the installed font is therefore not where the output
    // is looked for.
    fs::create_symlink(f.path, dir.path + "/" + base);
    std::vector<std::string> args{base};
    args.insert(args.end(), f.options.begin(), f.options.end());
    const run_result run = run_prep(args, dir.path);
    ASSERT_EQ(run.status, 0) << run.out;
    const byte_vector original = read_file(f.path);

    // A single font is stored as 0 members but still gives one copy, so the loop must run once for
    // it.
    const std::size_t count = f.members == 0 ? 1 : f.members;
    for (std::size_t i = 0; i < count; ++i) {
        std::string stem = fs::path(base).stem().string();
        // The face number goes into the name only for a collection. With i = 2, uming.ttc gives
        // "uming-2-bt"; ipag.ttf gives "ipag-bt" with no number.
        if (f.members) stem.append("-").append(std::to_string(i));
        stem.append("-bt");
        const std::string copy_path = dir.path + "/" + stem + f.extension;
        SCOPED_TRACE(stem);
        const byte_vector copy = read_file(copy_path);
        expect_valid_copy(copy);
        // A collection holds several fonts in one file, so the comparison needs the offset of
        // member i in the original. The copy is a file of its own and needs none.
        const std::size_t tables = expect_tables_kept(original, member_offset(original, i), copy);

        // The original is opened at face i and the copy without an index, since each copy holds
        // just that one face.
        const freetype_face before(f.path, charmap::unicode, static_cast<long>(i)), after(copy_path, charmap::unicode);
        ASSERT_TRUE(before.face && after.face);
        std::size_t compared = 0, mismatches = 0, mapped = 0;
        // A character that neither font maps gives glyph 0 on both sides and still counts as
        // compared and equal, so a copy that invents a mapping within the sets is caught here.
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            if (!in_a_character_set(u)) continue;
            ++compared;
            if (before.glyph_of(u) != after.glyph_of(u)) {
                // The count is raised before the limit is tested, so the sixth and later
                // mismatches stay silent but still fail the final check. This keeps a badly broken
                // copy from flooding the log.
                if (++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << u;
            }
        }
        FT_UInt glyph = 0;
        // This second walk follows the original's own map and so reaches characters outside the
        // three sets, including those above U+FFFF where the map has them. FreeType signals the
        // end by setting glyph to 0. The mismatch count carries on from the first loop, so a
        // character wrong in both is counted twice.
        for (FT_ULong u = FT_Get_First_Char(before.face, &glyph); glyph != 0; u = FT_Get_Next_Char(before.face, u, &glyph)) {
            ++mapped;
            if (after.glyph_of(static_cast<std::uint32_t>(u)) != glyph && ++mismatches <= 5) {
                ADD_FAILURE() << "mapped U+" << std::hex << u;
            }
        }

        const int ots_original = ots_status(f.path, dir.path + "/ots.out", i);
        const int ots_copy = ots_status(copy_path, dir.path + "/ots.out", 0);
        // Some originals may be refused by ots-sanitize themselves, so the copy must pass only
        // where its original does. The printed figures show both statuses.
        if (ots_original == 0) {
            EXPECT_EQ(ots_copy, 0) << "ots-sanitize refuses the copy";
        }
        EXPECT_EQ(fonttools_status(copy_path), 0) << "fontTools refuses the copy's checksums";

        std::size_t cells = 0, cell_mismatches = 0;
        // The three targets write to the same .zen name, so each result has to be read and
        // compared before mivo runs for the next target.
        for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
            std::vector<std::string> args{stem + f.extension};
            args.insert(args.end(), target->options.begin(), target->options.end());
            const run_result converted = run_mivo(args, dir.path);
            ASSERT_EQ(converted.status, 0) << converted.out;
            // The family name is taken from the original face, so the header check also shows that
            // the copy still yields the name the original would.
            const std::vector<std::uint16_t> family = family_name_chars(before.btron_family());
            const std::vector<std::uint16_t> zen = expect_btron_file(
                read_file(dir.path + "/" + stem + ".zen"),
                {target->zen_start, target->zen_end, target->row_width, 257, family});
            // For a target that writes no .han file this stays empty, and compare_cells is given
            // the empty list.
            std::vector<std::uint16_t> han;
            if (target->writes_han) {
                han = expect_btron_file(read_file(dir.path + "/" + stem + ".han"),
                                        {han_start, han_end, han_row_width, 258, family});
            }
            // The lambda answers with the original's glyph for each character. Stray cells are
            // added to the mismatches below, so a filled cell that should not be there fails the
            // test as much as a wrong glyph does.
            const cell_comparison result =
                compare_cells(*target, zen, han, [&](std::uint32_t u) { return before.glyph_of(u); });
            cells += result.compared;
            cell_mismatches += result.mismatches + result.stray_cells;
            for (const std::string& example : result.examples) ADD_FAILURE() << example;
        }
        std::printf("[ figures  ] %s: %zu characters compared, %zu mapped compared, %zu mismatches; %zu tables "
                    "identical; ots-sanitize original %d copy %d; mivo cells %zu, %zu mismatches\n",
                    stem.c_str(), compared, mapped, mismatches, tables, ots_original, ots_copy, cells,
                    cell_mismatches);
        // Guards against an empty success: if the set lookups returned 0 for everything, the loop
        // would skip every character and the mismatch count would be 0 with nothing tested.
        EXPECT_GT(compared, 7000u);
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(cell_mismatches, 0u);
    }
}

// The member count must match the file: 4 tests faces 0 to 3, and 10 tests faces 0 to 9. The last
// lambda turns the label into part of the test name, so labels must be unique within the suite and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fonts, RealCopies,
    testing::Values(real_font{"ipag", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
                    real_font{"ipam", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", 0},
                    real_font{"uming", "/usr/share/fonts/truetype/arphic/uming.ttc", 4},
                    real_font{"Konatu", "/usr/share/fonts/truetype/konatu/Konatu.ttf", 0},
                    real_font{"NotoSansCJK", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 10, ".otf",
                              {"--keep-outlines"}}),
    [](const testing::TestParamInfo<real_font>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mivo::test

namespace mivo::test {
namespace {

// Real fonts copied with --windows-forms: the characters they have only
// under their Windows form gain its glyph, in the copy (FreeType) and in
// mivo's cells; every other character keeps its glyph; the copy is valid.
struct forms_font {
    const char* label;
    const char* path;
    // Held by reference, so the target set has to outlive the parameters, which GoogleTest stores
    // until the tests run.
    const target_set& target;
    std::vector<std::uint16_t> gained;  // standard codes of the target's set, in code order
};

void PrintTo(const forms_font& f, std::ostream* out) { *out << f.label; }

class RealWindowsForms : public testing::TestWithParam<forms_font> {};

// The fills due are worked out from the original font alone, then sought in three places: the
// lines prep prints, the copy's map read by FreeType, and the cells mivo writes. The list in the
// parameter finally pins which cells of the target are gained, so a change in the windows_forms()
// table also shows up.
TEST_P(RealWindowsForms, GainOnlyTheFilledCells) {
    const forms_font& f = GetParam();
    REQUIRE_FONT(f.path);
    REQUIRE_VALIDATORS();
    const temp_dir dir;
    const std::string base = fs::path(f.path).filename();
    fs::create_symlink(f.path, dir.path + "/" + base);
    // The -o option fixes the copy's name, and with it the forms.zen and forms.han that mivo's
    // output is read from later.
    const run_result run = run_prep({base, "--windows-forms", "-o", "forms.ttf"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string copy_path = dir.path + "/forms.ttf";
    expect_valid_copy(read_file(copy_path));
    EXPECT_EQ(fonttools_status(copy_path), 0) << "fontTools refuses the copy's checksums";
    if (ots_status(f.path, dir.path + "/ots.out", 0) == 0) {
        EXPECT_EQ(ots_status(copy_path, dir.path + "/ots.out", 0), 0) << "ots-sanitize refuses the copy";
    }

    // FreeType: each fill reported maps the character to its Windows
    // form's glyph; nothing else changes.
    const freetype_face before(f.path, charmap::unicode), after(copy_path, charmap::unicode);
    ASSERT_TRUE(before.face && after.face);
    // Indexed by character, with 0 meaning "not filled". That is unambiguous because a fill is
    // recorded only when the Windows form's glyph is nonzero.
    std::vector<std::uint32_t> filled(0x10000, 0);  // the glyph a character gains
    for (const windows_form& form : windows_forms()) {
        char line[80];
        // The text must equal prep's own line to the last character, newline included. With
        // four-digit codes it takes 58 characters, which fit the buffer with their terminator.
        std::snprintf(line, sizeof line, "* mapped U+%04X to the glyph of U+%04X (its Windows form)\n",
                      static_cast<unsigned>(form.standard), static_cast<unsigned>(form.windows));
        // A fill is due only when the standard character has no glyph and its Windows form has
        // one. The equality below works both ways: a due fill left unreported fails, and so does a
        // reported fill that was not due.
        const bool fills = before.glyph_of(form.standard) == 0 && before.glyph_of(form.windows) != 0;
        EXPECT_EQ(run.out.find(line) != std::string::npos, fills) << line;
        if (fills) filled[form.standard] = before.glyph_of(form.windows);
    }
    // Gives the gained glyph for a filled character and the original's glyph for any other. The
    // range test comes first because the vector ends at U+FFFF. The FreeType loop and the cell
    // comparison both use this one prediction.
    auto expected = [&](std::uint32_t u) { return u < 0x10000 && filled[u] != 0 ? filled[u] : before.glyph_of(u); };
    std::size_t mismatches = 0, mapped = 0;
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
        if (in_a_character_set(u) && after.glyph_of(u) != expected(u) && ++mismatches <= 5) {
            ADD_FAILURE() << "U+" << std::hex << u;
        }
    }
    FT_UInt glyph = 0;
    // The walk yields only characters with a nonzero glyph in the original, and a filled character
    // had none. No fill can turn up here, so the plain glyph is the right value to expect.
    for (FT_ULong u = FT_Get_First_Char(before.face, &glyph); glyph != 0; u = FT_Get_Next_Char(before.face, u, &glyph)) {
        ++mapped;
        if (after.glyph_of(static_cast<std::uint32_t>(u)) != glyph && ++mismatches <= 5) {
            ADD_FAILURE() << "mapped U+" << std::hex << u;
        }
    }
    EXPECT_EQ(mismatches, 0u);

    // mivo: the copy's cells are the original's with the gained ones.
    std::vector<std::string> args{"forms.ttf"};
    args.insert(args.end(), f.target.options.begin(), f.target.options.end());
    const run_result converted = run_mivo(args, dir.path);
    ASSERT_EQ(converted.status, 0) << converted.out;
    const std::vector<std::uint16_t> family = family_name_chars(before.btron_family());
    const std::vector<std::uint16_t> zen = expect_btron_file(
        read_file(dir.path + "/forms.zen"), {f.target.zen_start, f.target.zen_end, f.target.row_width, 257, family});
    std::vector<std::uint16_t> han;
    if (f.target.writes_han) {
        han = expect_btron_file(read_file(dir.path + "/forms.han"), {han_start, han_end, han_row_width, 258, family});
    }
    const cell_comparison result = compare_cells(f.target, zen, han, expected);
    EXPECT_EQ(result.mismatches + result.stray_cells, 0u);
    for (const std::string& example : result.examples) ADD_FAILURE() << example;
    std::vector<std::uint16_t> gained;
    for (const windows_form& form : windows_forms()) {
        // A filled character may have no code in this target's set; lookup then gives 0 and the
        // character is left out of the gained cells.
        const std::uint16_t code = f.target.lookup(form.standard);
        if (filled[form.standard] != 0 && code != 0) gained.push_back(code);
    }
    std::sort(gained.begin(), gained.end());
    // GB2312 and KS C 5601 codes as the block packs them, 126 to a row.
    std::vector<std::uint16_t> expected_gained;
    for (const std::uint16_t code : f.gained) {
        // Numbers the character from 0 in rows of 94, then lays it out again in rows of 126 whose
        // low byte starts at 0x80. For 0x2124, k is 3, giving the first row and low byte 0x83; for
        // 0x2421, k is 3 * 94 = 282, giving the third row (282 / 126 = 2) and low byte 0x80 + 30 =
        // 0x9E. A target with 94 to a row keeps the code as it is.
        const unsigned k = ((code >> 8) - 0x21u) * 94 + (code & 0xFFu) - 0x21u;
        expected_gained.push_back(f.target.row_width == 94 ? code
                                                           : static_cast<std::uint16_t>(((f.target.zen_start >> 8) + k / 126) << 8 |
                                                                                        (0x80 + k % 126)));
    }
    // Both lists are sorted, so neither the order of windows_forms() nor that of the parameter
    // affects the comparison.
    std::sort(expected_gained.begin(), expected_gained.end());
    EXPECT_EQ(gained, expected_gained);
    std::printf("[ figures  ] %s: %zu characters filled, %zu cells of %s gained\n", f.label,
                static_cast<std::size_t>(std::count_if(filled.begin(), filled.end(), [](std::uint32_t g) { return g != 0; })),
                gained.size(), f.target.name);
}

// An empty list, as for ipag, demands that no cell of the target be gained. Fills of characters
// outside that target's set would not break it.
INSTANTIATE_TEST_SUITE_P(
    Fonts, RealWindowsForms,
    testing::Values(forms_font{"Konatu", "/usr/share/fonts/truetype/konatu/Konatu.ttf", jis_target(), {0x2142}},
                    forms_font{"gbsn00lp", "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf", gb2312_target(),
                               {0x2124, 0x212A}},
                    forms_font{"ipag", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", jis_target(), {}}),
    [](const testing::TestParamInfo<forms_font>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mivo::test

namespace mivo::test {
namespace {

// Real fonts copied with and without --windows-forms: in every mode,
// mivo's cells of the two copies differ only in the cells of the
// characters filled, each of which had no glyph (0xFFFF, or the missing
// glyph 0) and gains its Windows form's.
class RealFilledCells : public testing::TestWithParam<real_font> {};

// Unlike the test above, this one takes the fills from prep's report and sets two copies of the
// same face side by side, so whatever the two mivo runs have in common cancels out.
TEST_P(RealFilledCells, DifferOnlyInTheFilledCells) {
    const real_font& f = GetParam();
    REQUIRE_FONT(f.path);
    const temp_dir dir;
    const std::string base = fs::path(f.path).filename();
    fs::create_symlink(f.path, dir.path + "/" + base);
    // A single font has 0 members and runs once, with no -i option. Each face reuses the names
    // plain.ttf and forms.ttf, so its checks must end before the next face is prepared.
    for (std::size_t i = 0; i < std::max<std::size_t>(f.members, 1); ++i) {
        SCOPED_TRACE("font " + std::to_string(i));
        std::vector<std::string> member;
        if (f.members) member = {"-i", std::to_string(i)};
        // Puts the font name first and the face choice last: for face 2 of uming.ttc the first
        // call becomes uming.ttc -o plain.ttf -i 2.
        auto prep = [&](std::vector<std::string> args) {
            args.insert(args.begin(), base);
            args.insert(args.end(), member.begin(), member.end());
            return run_prep(args, dir.path);
        };
        ASSERT_EQ(prep({"-o", "plain.ttf"}).status, 0);
        const run_result filled = prep({"--windows-forms", "-o", "forms.ttf"});
        ASSERT_EQ(filled.status, 0) << filled.out;

        const freetype_face original(f.path, charmap::unicode, static_cast<long>(i));
        ASSERT_TRUE(original.face);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> fills;  // character, the glyph it gains
        for (const windows_form& form : windows_forms()) {
            char line[80];
            std::snprintf(line, sizeof line, "* mapped U+%04X to the glyph of U+%04X (its Windows form)\n",
                          static_cast<unsigned>(form.standard), static_cast<unsigned>(form.windows));
            // The expected glyph is looked up in the original under the Windows form, so the
            // copies are measured against a value that neither of them supplied.
            if (filled.out.find(line) != std::string::npos) fills.push_back({form.standard, original.glyph_of(form.windows)});
        }
        for (const target_set* target : {&jis_target(), &gb2312_target(), &ksc5601_target()}) {
            SCOPED_TRACE(target->name);
            const std::vector<std::uint16_t> plain = mivo_cells(dir.path, "plain.ttf", *target);
            std::vector<std::uint16_t> forms = mivo_cells(dir.path, "forms.ttf", *target);
            // Two empty lists would compare equal and prove nothing. This check and the size check
            // also come before the indexing below, which uses one position for both lists.
            ASSERT_FALSE(plain.empty());
            ASSERT_EQ(forms.size(), plain.size());
            std::size_t from_empty = 0, from_missing = 0;
            for (const auto& [u, glyph] : fills) {
                const std::uint16_t code = target->lookup(u);
                if (code == 0) continue;
                const auto at = static_cast<std::size_t>(code_index(code, target->row_width, target->zen_start));
                EXPECT_EQ(forms[at], glyph) << "U+" << std::hex << u;
                // Each comparison adds 1 or 0, which splits the fills into cells that were empty
                // and cells that held the missing glyph.
                from_empty += plain[at] == 0xFFFF;
                from_missing += plain[at] == 0;
                EXPECT_TRUE(plain[at] == 0xFFFF || plain[at] == 0) << "U+" << std::hex << u << " had a glyph";
                // Putting the plain value back removes the fill, already checked, from the full
                // comparison below. If plain holds 0xFFFF and forms holds 120, the fill is tested
                // against 120 and then reset to 0xFFFF, so it does not count as a difference.
                forms[at] = plain[at];
            }
            std::size_t differing = 0;
            for (std::size_t k = 0; k < plain.size(); ++k) {
                if (forms[k] != plain[k] && ++differing <= 5) {
                    ADD_FAILURE() << "cell " << k << ": " << plain[k] << " becomes " << forms[k] << " without a fill";
                }
            }
            EXPECT_EQ(differing, 0u);
            std::printf("[ figures  ] %s font %zu, %s: %zu cells filled (%zu were 0xFFFF, %zu glyph 0), %zu other "
                        "cells differ\n",
                        f.label, i, target->name, from_empty + from_missing, from_empty, from_missing, differing);
        }
    }
}

// The extension and options of real_font play no part in this suite: -o names both copies, and
// only the face number and --windows-forms are passed.
INSTANTIATE_TEST_SUITE_P(
    Fonts, RealFilledCells,
    testing::Values(real_font{"Konatu", "/usr/share/fonts/truetype/konatu/Konatu.ttf", 0},
                    real_font{"gbsn00lp", "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf", 0},
                    real_font{"dotum", "/usr/share/fonts/truetype/baekmuk/dotum.ttf", 0},
                    real_font{"gulim", "/usr/share/fonts/truetype/baekmuk/gulim.ttf", 0},
                    real_font{"ipag", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
                    real_font{"ipam", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", 0},
                    real_font{"uming", "/usr/share/fonts/truetype/arphic/uming.ttc", 4},
                    real_font{"NotoSansCJK", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 10}),
    [](const testing::TestParamInfo<real_font>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mivo::test
