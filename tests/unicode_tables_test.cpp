/*
 * Checks the lookups from Unicode to JIS, GB2312 and KSC5601 codes with sample points, sweeps over
 * the 16-bit range and counts per row. A table_info pairs each lookup with its expected totals, so
 * the same helpers serve all three sets. Packed codes go through standard_code before they are
 * compared by row. Other tests tie the JIS table to byte_to_jis and check the list of Windows
 * forms against the lookups. The last one runs the generator script and compares its output with
 * the committed table source, which needs python3 and the system's charmaps.
 */
#include "code/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "code/byte_jis.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

using lookup = std::uint16_t (*)(std::uint32_t);

struct table_info {
    const char* name;
    lookup to_code;
    // Lead byte of the first packed block. Zero also marks the one set that may give single bytes.
    unsigned packed_base;  // 0: codes are not packed (JIS)
    // Counts single-byte codes too, unlike the two code limits that follow.
    int nonzero;
    std::uint16_t lowest_code, highest_code;  // of the two-byte entries
    std::uint32_t lowest_code_point, highest_code_point;
};

const table_info jis_info{"jis", unicode_to_jis, 0, 7037, 0x2121, 0x7426, 0x0020, 0xFFE5};
const table_info gb2312_info{"gb2312", unicode_to_gb2312, 0x21, 7444, 0x2180, 0x61F1, 0x00A4, 0xFFE5};
const table_info ksc5601_info{"ksc5601", unicode_to_ksc5601, 0xB7, 8224, 0xB780, 0xFCAF, 0x00A1, 0xFFE6};
// These are copies. Tests that tell tables apart by address must point at the named objects
// instead.
const table_info all_tables[] = {jis_info, gb2312_info, ksc5601_info};

// The 94 x 94 standard code of a two-byte entry: JIS codes are standard
// codes already; packed codes hold the standard position k as
// (row - base) * 126 + (cell - 0x80).
std::uint16_t standard_code(const table_info& table, std::uint16_t code) {
    if (table.packed_base == 0) return code;
    // A packed block has 126 cells, 0x80 to 0xFD, so blocks do not line up with the 94-cell
    // standard rows. GB2312 0x2C98 gives 11 * 126 + 24 = 1410, which is 15 rows and 0 cells on, so
    // 0x3021. The code must be a two-byte one of this table, or the subtractions wrap.
    const unsigned position = ((code >> 8) - table.packed_base) * 126u + ((code & 0xFFu) - 0x80u);
    return static_cast<std::uint16_t>((0x21u + position / 94u) << 8 | (0x21u + position % 94u));
}

struct code_case {
    std::uint32_t code_point;
    std::uint16_t expected;
};

void expect_cases(const table_info& table, const std::vector<code_case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(table.to_code(c.code_point), c.expected)
            << table.name << std::hex << " U+" << c.code_point;
    }
}

TEST(UnicodeTables, JisExamples) {
    // Byte 0x5C belongs to the yen sign U+00A5 and 0x7E to the overline U+203E. The backslash
    // therefore gets the two-byte code 0x2140, and the ASCII tilde gets none.
    expect_cases(jis_info, {
        {0x0000, 0},      {0x001F, 0},      {0x0020, 0x20},   {0x0041, 0x41},   {0x005B, 0x5B},
        {0x005C, 0x2140}, {0x005D, 0x5D},   {0x007D, 0x7D},   {0x007E, 0},      {0x007F, 0},
        {0x00A5, 0x5C},   {0x203E, 0x7E},   {0x3000, 0x2121}, {0x4E00, 0x306C}, {0x7199, 0x7426},
        {0xFF01, 0x212A}, {0xFF3C, 0},      {0xFF5E, 0},      {0xFFE5, 0x216F}, {0xFF61, 0xA1},
        {0xFF9F, 0xDF},   {0xFFFF, 0},
    });
}

TEST(UnicodeTables, JisVariantPoints) {
    // Each line with two points gives the code to the first and 0 to the second, so that one code
    // does not come from two code points.
    expect_cases(jis_info, {
        {0xFFE3, 0x2131},                    // overline
        {0x2015, 0x213D}, {0x2014, 0},       // horizontal bar
        {0x005C, 0x2140}, {0xFF3C, 0},       // reverse solidus
        {0x301C, 0x2141}, {0xFF5E, 0},       // wave dash
        {0x2016, 0x2142}, {0x2225, 0},       // double vertical line
        {0x2212, 0x215D}, {0xFF0D, 0},       // minus sign
        {0xFFE5, 0x216F},                    // yen sign
        {0x00A2, 0x2171}, {0xFFE0, 0},       // cent sign
        {0x00A3, 0x2172}, {0xFFE1, 0},       // pound sign
        {0x00AC, 0x224C}, {0xFFE2, 0},       // not sign
    });
}

TEST(UnicodeTables, Gb2312Examples) {
    // U+3000 is at position 0 and so has the first packed code, 0x2180. The middle dot and the
    // dash are reached from U+30FB and U+2015; U+00B7 and U+2014 give 0 and appear as Windows
    // forms further down.
    expect_cases(gb2312_info, {
        {0x0041, 0},      {0x00A4, 0x21C7}, {0x00B7, 0},      {0x2014, 0},      {0x2015, 0x2189},
        {0x2016, 0},      {0x2225, 0x21AD}, {0x3000, 0x2180}, {0x30FB, 0x2183}, {0x4E00, 0x45E0},
        {0x554A, 0x2C98}, {0x9F44, 0x61F1}, {0xFF01, 0x22BE}, {0xFF0D, 0x22CA}, {0xFF5E, 0x218A},
        {0xFFE5, 0x22C1}, {0xFFFF, 0},
    });
}

TEST(UnicodeTables, Ksc5601Examples) {
    // U+AC00 is 11 blocks past the base at cell 0x98, which unpacks to standard code 0x3021.
    // U+AC02 shows that a hangul syllable may have no code.
    expect_cases(ksc5601_info, {
        {0x0041, 0},      {0x00A1, 0xB7EB}, {0x00AE, 0},      {0x00B7, 0xB783}, {0x2015, 0xB789},
        {0x2016, 0},      {0x20AC, 0},      {0x2225, 0xB78A}, {0x3000, 0xB780}, {0x3131, 0xB99E},
        {0x3164, 0xB9D1}, {0x4E00, 0xEFC2}, {0x8A70, 0xFCAF}, {0xAC00, 0xC298}, {0xAC02, 0},
        {0xF900, 0xD6D9}, {0xFA0B, 0xFAF8}, {0xFF01, 0xB8BE}, {0xFF3C, 0xB78B}, {0xFF5E, 0xB7E3},
        {0xFFE6, 0xB8F9}, {0xFFFF, 0},
    });
}

// Codes that no code point may give: GB2312 0x212C (double vertical line),
// KSC5601 0x2266 and 0x2267 (euro and registered signs of later editions).
TEST(UnicodeTables, ExcludedCodesAreNotGiven) {
    struct excluded_case {
        const table_info* table;
        std::uint16_t code;
    };
    // The codes are in packed form: 0x218B is position 11, so 0x212C, and 0xB8A5 is position 126 +
    // 37 = 163, one row and 69 cells on, so 0x2266.
    const excluded_case cases[] = {{&gb2312_info, 0x218B}, {&ksc5601_info, 0xB8A5}, {&ksc5601_info, 0xB8A6}};
    for (const auto& c : cases) {
        for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
            ASSERT_NE(c.table->to_code(cp), c.code) << c.table->name << std::hex << " U+" << cp;
        }
    }
}

TEST(UnicodeTables, OnlyLowSixteenBitsCount) {
    for (const table_info& table : all_tables) {
        for (const std::uint32_t cp : {0x0041u, 0x3000u, 0x4E00u, 0xFF01u}) {
            // The lookups drop the upper half, so U+14E00 gives the code of U+4E00. A caller that
            // holds points above U+FFFF must sort them out before the lookup.
            for (const std::uint32_t high : {0x10000u, 0x20000u, 0xFFFF0000u}) {
                EXPECT_EQ(table.to_code(high | cp), table.to_code(cp)) << table.name << std::hex << (high | cp);
            }
        }
    }
}

TEST(UnicodeTables, CountsAndInvariants) {
    for (const table_info& table : all_tables) {
        SCOPED_TRACE(table.name);
        std::vector<bool> given(65536, false);
        int nonzero = 0;
        std::uint32_t lowest_cp = 0xFFFF, highest_cp = 0;
        std::uint16_t lowest_code = 0xFFFF, highest_code = 0;
        for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
            const std::uint16_t code = table.to_code(cp);
            if (code == 0) continue;
            ++nonzero;
            // No two code points may share a code, so the mapping can be turned round without
            // loss.
            EXPECT_FALSE(given[code]) << std::hex << "code 0x" << code << " given twice, U+" << cp;
            given[code] = true;
            EXPECT_FALSE(cp >= 0xD800 && cp <= 0xF8FF) << std::hex << "surrogate or private use U+" << cp;
            lowest_cp = std::min(lowest_cp, cp);
            highest_cp = std::max(highest_cp, cp);
            // Single bytes are allowed in the JIS table only, and they skip the limits, which
            // cover two-byte codes.
            if (code < 0x100) {
                EXPECT_EQ(table.packed_base, 0u) << std::hex << "single byte at U+" << cp;
                continue;
            }
            lowest_code = std::min(lowest_code, code);
            highest_code = std::max(highest_code, code);
            const unsigned row = code >> 8;
            const unsigned cell = code & 0xFF;
            if (table.packed_base == 0) {
                EXPECT_TRUE(row >= 0x21 && row <= 0x7E && cell >= 0x21 && cell <= 0x7E) << std::hex << code;
            } else {
                EXPECT_TRUE(cell >= 0x80 && cell <= 0xFD) << std::hex << code;
            }
        }
        EXPECT_EQ(table.to_code(0), 0);
        EXPECT_EQ(nonzero, table.nonzero);
        EXPECT_EQ(lowest_code, table.lowest_code);
        EXPECT_EQ(highest_code, table.highest_code);
        EXPECT_EQ(lowest_cp, table.lowest_code_point);
        EXPECT_EQ(highest_cp, table.highest_code_point);
    }
}

// Characters per standard row; rows not listed have none.
struct row_count {
    unsigned first_row, last_row;
    int count;
};

void expect_row_counts(const table_info& table, const std::vector<row_count>& expected_rows) {
    std::array<int, 256> expected{};
    for (const auto& r : expected_rows) {
        for (unsigned row = r.first_row; row <= r.last_row; ++row) expected[row] = r.count;
    }
    std::array<int, 256> actual{};
    for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
        const std::uint16_t code = table.to_code(cp);
        if (code >= 0x100) ++actual[standard_code(table, code) >> 8];
    }
    // All 256 rows are compared, so a row left out of the list must be empty.
    for (unsigned row = 0; row < 256; ++row) {
        EXPECT_EQ(actual[row], expected[row]) << table.name << std::hex << " row 0x" << row;
    }
}

TEST(UnicodeTables, JisRowCounts) {
    // The counts add up to 6879, which is the 7037 codes of jis_info less its 158 single bytes.
    expect_row_counts(jis_info, {{0x21, 0x21, 94}, {0x22, 0x22, 53}, {0x23, 0x23, 62}, {0x24, 0x24, 83},
                                 {0x25, 0x25, 86}, {0x26, 0x26, 48}, {0x27, 0x27, 66}, {0x28, 0x28, 32},
                                 {0x30, 0x4E, 94}, {0x4F, 0x4F, 51}, {0x50, 0x73, 94}, {0x74, 0x74, 6}});
}

TEST(UnicodeTables, Gb2312RowCounts) {
    // The counts add up to 7444, the total in gb2312_info, so a change to one needs the other
    // changed as well.
    expect_row_counts(gb2312_info, {{0x21, 0x21, 93}, {0x22, 0x22, 72}, {0x23, 0x23, 94}, {0x24, 0x24, 83},
                                    {0x25, 0x25, 86}, {0x26, 0x26, 48}, {0x27, 0x27, 66}, {0x28, 0x28, 63},
                                    {0x29, 0x29, 76}, {0x30, 0x56, 94}, {0x57, 0x57, 89}, {0x58, 0x77, 94}});
}

TEST(UnicodeTables, Ksc5601RowCounts) {
    expect_row_counts(ksc5601_info, {{0x21, 0x21, 94}, {0x22, 0x22, 69}, {0x23, 0x24, 94}, {0x25, 0x26, 68},
                                     {0x27, 0x27, 79}, {0x28, 0x28, 91}, {0x29, 0x29, 94}, {0x2A, 0x2A, 83},
                                     {0x2B, 0x2B, 86}, {0x2C, 0x2C, 66}, {0x30, 0x48, 94}, {0x4A, 0x7D, 94}});
}

TEST(UnicodeTables, SingleBytesAreTheJisX0201Set) {
    // The check goes both ways: a single byte given by the table must be one that byte_to_jis
    // knows, and each byte that byte_to_jis knows must be given for its own character.
    for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
        const std::uint16_t jis = unicode_to_jis(cp);
        if (jis != 0 && jis < 0x100) {
            EXPECT_NE(byte_to_jis(jis), 0) << std::hex << "U+" << cp << " gives 0x" << jis;
        }
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (byte_to_jis(byte) == 0) continue;
        // The code point of the JIS X 0201 character of this byte.
        std::uint32_t cp = byte;
        // Two bytes differ from ASCII here, the yen sign and the overline. Half-width katakana
        // start at 0xA1 + 0xFEC0 = U+FF61.
        if (byte == 0x5C) cp = 0x00A5;
        if (byte == 0x7E) cp = 0x203E;
        if (byte >= 0xA1) cp = byte + 0xFEC0;
        EXPECT_EQ(unicode_to_jis(cp), byte) << std::hex << "byte 0x" << byte;
    }
    // These two sets have no single bytes, so ASCII gives 0 and has to be handled apart from them.
    for (std::uint32_t cp = 0; cp < 0xA0; ++cp) {
        EXPECT_EQ(unicode_to_gb2312(cp), 0) << std::hex << "U+" << cp;
        EXPECT_EQ(unicode_to_ksc5601(cp), 0) << std::hex << "U+" << cp;
    }
}

// The full-width code of a single byte is the JIS X 0208 character with the
// same compatibility normalisation, looked up through the Unicode table.
TEST(UnicodeTables, ByteToJisAgreesWithFullWidthForms) {
    // Normalised forms of the half-width katakana U+FF61-U+FF9F; the voiced
    // sound marks normalise to combining marks, so the spacing ones stand in.
    const std::uint16_t katakana[] = {
        0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
        0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
        0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
        0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
        0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
        0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
    };
    // One entry for each of the 63 bytes keeps the index `byte - 0xA1` in bounds.
    static_assert(std::size(katakana) == 0xDF - 0xA1 + 1);
    // Roman bytes without a full-width form in JIS X 0208, and their stand-ins.
    struct stand_in {
        unsigned byte;
        std::uint32_t code_point;
    };
    const stand_in roman_stand_ins[] = {
        {0x20, 0x3000}, {0x22, 0x201D}, {0x27, 0x2019}, {0x2D, 0x2212}, {0x5C, 0xFFE5}, {0x7E, 0xFFE3},
    };
    for (unsigned byte = 0x20; byte <= 0xDF; ++byte) {
        if (byte > 0x7E && byte < 0xA1) continue;
        // 0x21 + 0xFEE0 is U+FF01. For 0x20 the sum would be U+FF00, which is no character, so the
        // loop below puts U+3000 in its place.
        std::uint32_t cp = byte >= 0xA1 ? katakana[byte - 0xA1] : byte + 0xFEE0;  // U+FF01-U+FF5E
        for (const auto& s : roman_stand_ins) {
            if (s.byte == byte) cp = s.code_point;
        }
        EXPECT_EQ(byte_to_jis(byte), unicode_to_jis(cp)) << std::hex << "byte 0x" << byte << ", U+" << cp;
    }
}

TEST(UnicodeTables, CompatibilityIdeographsInCodeOrder) {
    std::uint16_t previous = 0;
    for (std::uint32_t cp = 0xF900; cp <= 0xFA0B; ++cp) {
        const std::uint16_t code = unicode_to_ksc5601(cp);
        ASSERT_NE(code, 0) << std::hex << "U+" << cp;
        // Packing keeps the order of the standard positions, so packed codes can be compared as
        // they are, without standard_code.
        EXPECT_GT(code, previous) << std::hex << "U+" << cp;
        const unsigned row = standard_code(ksc5601_info, code) >> 8;
        EXPECT_TRUE(row >= 0x4A && row <= 0x7D) << std::hex << "U+" << cp << " in row 0x" << row;
        previous = code;
    }
    EXPECT_EQ(unicode_to_ksc5601(0xFA0C), 0);
    EXPECT_EQ(unicode_to_ksc5601(0xF8FF), 0);
}

// Each Windows form's standard form is the one its set's table maps at its
// code, and the Windows form one that no table of its set maps.
TEST(UnicodeTables, WindowsForms) {
    struct form_case {
        const table_info* table;
        std::uint16_t code;  // standard code
        std::uint32_t standard, windows;
    };
    // Order matters, as the forms are compared by index; a new form must be entered at the same
    // place here.
    const form_case expected[] = {
        {&jis_info, 0x2141, 0x301C, 0xFF5E},    {&jis_info, 0x2142, 0x2016, 0x2225},
        {&jis_info, 0x215D, 0x2212, 0xFF0D},    {&jis_info, 0x2171, 0x00A2, 0xFFE0},
        {&jis_info, 0x2172, 0x00A3, 0xFFE1},    {&jis_info, 0x224C, 0x00AC, 0xFFE2},
        {&gb2312_info, 0x2124, 0x30FB, 0x00B7}, {&gb2312_info, 0x212A, 0x2015, 0x2014},
    };
    const std::span<const windows_form> forms = windows_forms();
    ASSERT_EQ(forms.size(), std::size(expected));
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const form_case& c = expected[i];
        const windows_form& f = forms[i];
        SCOPED_TRACE(c.table->name);
        EXPECT_EQ(f.code_set, c.table == &jis_info ? 0x0208 : 0x2312);
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.standard, c.standard);
        EXPECT_EQ(f.windows, c.windows);
        EXPECT_EQ(standard_code(*c.table, c.table->to_code(f.standard)), f.code) << std::hex << std::uint32_t{f.standard};
        // Unmapped in its own set only: U+2225 gives 0 in JIS but 0x21AD in GB2312.
        EXPECT_EQ(c.table->to_code(f.windows), 0) << std::hex << std::uint32_t{f.windows};
    }
}

// The committed tables are what the generator makes of this machine's
// charmaps.

bool charmaps_present() {
    const std::filesystem::path dir = "/usr/share/i18n/charmaps";
    for (const char* name : {"JIS_X0201", "EUC-JP", "GB2312", "CP949", "WINDOWS-31J", "GBK", "EUC-KR"}) {
        // Each map may be there compressed or plain, but all seven must be present.
        if (!std::filesystem::exists(dir / (std::string(name) + ".gz")) && !std::filesystem::exists(dir / name)) {
            return false;
        }
    }
    return true;
}

TEST(UnicodeTables, CommittedSourceMatchesGenerator) {
    if (!charmaps_present()) {
        // In CI a missing charmap or python3 is a failure and not a skip, so the comparison cannot
        // drop out there unnoticed.
        if (running_in_ci()) FAIL() << "glibc charmaps missing from /usr/share/i18n/charmaps";
        GTEST_SKIP() << "glibc charmaps missing from /usr/share/i18n/charmaps";
    }
    const std::filesystem::path source_dir = MIVO_SOURCE_DIR;
    const temp_dir dir;
    const std::string generated = dir.path + "/unicode_tables.inc";
    // env exits with 127 when python3 cannot be started.
    const int status = run_program(
        "/usr/bin/env", {"python3", (source_dir / "tools" / "gen_unicode_tables.py").string(), "--output", generated})
                           .status;
    if (status == 127 && !running_in_ci()) GTEST_SKIP() << "python3 not found";
    ASSERT_EQ(status, 0) << "generator failed";
    const byte_vector fresh = read_file(generated);

    const byte_vector committed = read_file(source_dir / "src" / "code" / "unicode_tables.inc");
    ASSERT_FALSE(committed.empty());
    if (fresh != committed) {
        // With both ends given, the comparison stops at the end of the shorter file. The line is
        // one more than the newlines before the difference, so if one file is the start of the
        // other it shows where the shorter one ends.
        const auto mismatch = std::mismatch(fresh.begin(), fresh.end(), committed.begin(), committed.end());
        const auto line = 1 + std::count(fresh.begin(), mismatch.first, '\n');
        FAIL() << "src/code/unicode_tables.inc differs from the generator's output from line " << line
               << "; rerun tools/gen_unicode_tables.py";
    }
}

}  // namespace
}  // namespace mivo::test
