// The -d listing of real fonts: every format 4 subtable's pairs against
// FreeType's own reading of that subtable.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/freetype_face.h"
#include "support/run_mivo.h"
#include FT_TRUETYPE_TABLES_H
#include "support/sfnt_builder.h"

namespace mivo::test {
namespace {

// One format 4 subtable as the listing shows it: its record's IDs and
// the first glyph listed for each code, zero glyphs left out.
struct listed_subtable {
    int platform = -1;
    int encoding = -1;
    // Filled with emplace, so a code that the listing shows twice keeps its first glyph.
    std::map<std::uint32_t, std::uint32_t> pairs;
};

// Reads "(N)" after the tab-colon of an ID line.
int id_in(const std::string& line) {
    // The number ends at the closing parenthesis, where stoi stops: ": (3) Microsoft" gives 3. A
    // line with no parenthesis gives -1, the same value as an ID not yet read.
    const std::size_t open = line.find('(');
    return open == std::string::npos ? -1 : std::stoi(line.substr(open + 1));
}

// Walks the listing line by line and carries the last IDs seen, because a record's ID lines come
// before its format line. Subtables are returned in listing order, which the test relies on to
// pair them with FreeType's charmaps.
std::vector<listed_subtable> format4_subtables(const std::string& listing) {
    std::vector<listed_subtable> found;
    std::istringstream lines(listing);
    std::string line;
    bool in_cmap = false, in_format4 = false;
    int platform = -1, encoding = -1;
    while (std::getline(lines, line)) {
        // The name table's records have the same ID lines, so nothing counts before this heading.
        // The flag stays set because the cmap listing is the last one.
        if (line == "* cmap table") in_cmap = true;
        if (!in_cmap) continue;
        if (line.rfind("PlatformId\t: ", 0) == 0) {
            platform = id_in(line);
            // A new record ends the pairs of the one before. Otherwise the "code" lines of a
            // following format 2 subtable would be added to the last format 4 one.
            in_format4 = false;
        } else if (line.rfind("PlatformSpID\t: ", 0) == 0) {
            encoding = id_in(line);
        } else if (line == "format\t\t: 4") {
            found.push_back({platform, encoding, {}});
            in_format4 = true;
        } else if (in_format4 && line.rfind("code ", 0) == 0) {
            unsigned code = 0, glyph = 0;
            // Codes are hexadecimal and glyphs decimal: "code 0041: glyph    66" gives 0x41 and
            // 66. Pairs with glyph 0 are dropped because FreeType's iteration passes over them
            // too.
            if (std::sscanf(line.c_str(), "code %x: glyph %u", &code, &glyph) == 2 && glyph != 0) {
                found.back().pairs.emplace(code, glyph);
            }
        }
    }
    return found;
}

// Every nonzero pair of one charmap, through FreeType's iteration.
std::map<std::uint32_t, std::uint32_t> freetype_pairs(FT_Face face, FT_CharMap map) {
    std::map<std::uint32_t, std::uint32_t> pairs;
    if (FT_Set_Charmap(face, map) != 0) return pairs;
    FT_UInt glyph = 0;
    // The end shows in the glyph, not in the code: FreeType sets the glyph to 0 when no character
    // is left, while 0 may itself be a character code.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        pairs.emplace(static_cast<std::uint32_t>(code), glyph);
    }
    return pairs;
}

class RealFontListing : public testing::TestWithParam<const char*> {};

TEST_P(RealFontListing, Format4PairsAgreeWithFreeType) {
    const std::string path = GetParam();
    if (!std::filesystem::exists(path)) {
        if (running_in_ci()) FAIL() << "font missing: " << path;
        GTEST_SKIP() << "font missing: " << path;
    }
    const run_result run = run_mivo({path, "-d"});
    ASSERT_EQ(run.status, 0);
    const std::vector<listed_subtable> listed = format4_subtables(run.out);

    const freetype_face ft(path);
    ASSERT_NE(ft.face, nullptr);
    std::vector<FT_CharMap> maps;
    for (FT_Int i = 0; i < ft.face->num_charmaps; ++i) {
        if (FT_Get_CMap_Format(ft.face->charmaps[i]) == 4) maps.push_back(ft.face->charmaps[i]);
    }
    ASSERT_FALSE(listed.empty());
    // The loop below pairs both lists by position, so their sizes must agree before either is
    // indexed.
    ASSERT_EQ(listed.size(), maps.size());

    for (std::size_t s = 0; s < listed.size(); ++s) {
        SCOPED_TRACE("format 4 subtable " + std::to_string(s + 1));
        EXPECT_EQ(listed[s].platform, maps[s]->platform_id);
        EXPECT_EQ(listed[s].encoding, maps[s]->encoding_id);
        const std::map<std::uint32_t, std::uint32_t> expected = freetype_pairs(ft.face, maps[s]);
        std::size_t mismatches = 0;
        // Counts codes that are missing from the listing or have another glyph. The second loop
        // adds only codes FreeType lacks, so one wrong pair is not counted twice.
        for (const auto& [code, glyph] : expected) {
            const auto it = listed[s].pairs.find(code);
            if (it == listed[s].pairs.end() || it->second != glyph) ++mismatches;
        }
        for (const auto& [code, glyph] : listed[s].pairs) {
            if (expected.count(code) == 0) ++mismatches;
        }
        std::printf("[ figures  ] %s (%d, %d): %zu pairs listed, %zu from FreeType, %zu mismatches\n",
                    std::filesystem::path(path).filename().c_str(), listed[s].platform, listed[s].encoding,
                    listed[s].pairs.size(), expected.size(), mismatches);
        // Two empty maps would agree with no mismatch, and freetype_pairs also returns an empty
        // map when the charmap cannot be selected.
        EXPECT_GT(expected.size(), 0u);
        EXPECT_EQ(mismatches, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, RealFontListing,
                         testing::Values("/usr/share/fonts/truetype/konatu/Konatu.ttf",
                                         "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so a font added here needs a file stem made of
                             // those.
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace mivo::test
