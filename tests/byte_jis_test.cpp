/*
 * Checks the conversion of single bytes and of Shift_JIS codes to JIS codes, where a result of 0
 * means that the input has no counterpart. Chosen examples fix single values, and loops over the
 * full 8-bit and 16-bit input ranges then fix which inputs are accepted and where their results
 * may lie. The string conversion is checked for its count and for staying inside its output. Input
 * bits above the ones a conversion uses must have no effect.
 */
#include "code/byte_jis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace mivo::test {
namespace {

// Serves both the byte and the Shift_JIS examples. The code is 32 bits wide so that a case can set
// bits above those the conversion reads.
struct code_case {
    std::uint32_t code;
    std::uint16_t expected;
};

TEST(ByteToJis, Examples) {
    // Digits and letters keep their value as the cell of row 0x23, so 0x41 gives 0x2341.
    // Punctuation goes to row 0x21, where 0x5C gives the yen sign 0x216F, as in JIS X 0201. The
    // sound marks 0xDE and 0xDF also go to row 0x21, not to the katakana row 0x25.
    const code_case cases[] = {
        {0x00, 0},      {0x1F, 0},      {0x20, 0x2121}, {0x22, 0x2149}, {0x27, 0x2147},
        {0x2D, 0x215D}, {0x30, 0x2330}, {0x39, 0x2339}, {0x41, 0x2341}, {0x5A, 0x235A},
        {0x5C, 0x216F}, {0x61, 0x2361}, {0x7A, 0x237A}, {0x7E, 0x2131}, {0x7F, 0},
        {0x80, 0},      {0xA0, 0},      {0xA1, 0x2123}, {0xB0, 0x213C}, {0xDD, 0x2573},
        {0xDE, 0x212B}, {0xDF, 0x212C}, {0xE0, 0},      {0xFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byte_to_jis(c.code), c.expected) << std::hex << "byte 0x" << c.code;
    }
}

TEST(ByteToJis, TableInvariants) {
    std::set<std::uint16_t> codes;
    int nonzero = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint16_t code = byte_to_jis(byte);
        const bool has_counterpart = (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
        EXPECT_EQ(code != 0, has_counterpart) << std::hex << "byte 0x" << byte;
        if (code == 0) continue;
        ++nonzero;
        // insert reports false for a code already in the set, so no two bytes may share a result.
        EXPECT_TRUE(codes.insert(code).second) << std::hex << "code 0x" << code << " given twice";
        const unsigned row = code >> 8;
        const unsigned cell = code & 0xFF;
        EXPECT_TRUE(row == 0x21 || row == 0x23 || row == 0x25) << std::hex << "byte 0x" << byte;
        EXPECT_GE(cell, 0x21u) << std::hex << "byte 0x" << byte;
        // The highest cell is that of the letter z, 0x237A. With cells 0x21 to 0x7A a row needs 90
        // places, the row width of the half-width block.
        EXPECT_LE(cell, 0x7Au) << std::hex << "byte 0x" << byte;
    }
    // 95 bytes from 0x20 to 0x7E and 63 from 0xA1 to 0xDF.
    EXPECT_EQ(nonzero, 158);
}

TEST(ByteToJis, OnlyLowEightBitsCount) {
    for (const std::uint32_t high : {0x100u, 0x4100u, 0x10000u, 0xFFFFFF00u}) {
        // 0xFF has no counterpart, so a result of 0 must also survive the added high bits.
        for (const std::uint32_t byte : {0x20u, 0x5Cu, 0xA1u, 0xFFu}) {
            EXPECT_EQ(byte_to_jis(high | byte), byte_to_jis(byte)) << std::hex << (high | byte);
        }
    }
}

TEST(StringToJis, ConvertsEveryByteWithoutTerminator) {
    struct string_case {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint16_t> expected;
    };
    // A zero byte in the middle does not end the string: it gives 0, and the bytes after it are
    // still converted. The returned count includes bytes without a counterpart.
    const string_case cases[] = {
        {{0x41, 0x42}, {0x2341, 0x2342}},
        {{0x41, 0x00, 0x42}, {0x2341, 0, 0x2342}},
        {{0x5C, 0xB1, 0x7F, 0xDF}, {0x216F, 0x2522, 0, 0x212C}},
    };
    for (const auto& c : cases) {
        // One word more than needed, filled with a marker, so that a write past n shows.
        std::vector<std::uint16_t> out(c.bytes.size() + 1, 0xBEEF);
        const int n = static_cast<int>(c.bytes.size());
        EXPECT_EQ(string_to_jis(c.bytes.data(), out.data(), n), n);
        EXPECT_EQ(std::vector<std::uint16_t>(out.begin(), out.begin() + n), c.expected);
        EXPECT_EQ(out[c.bytes.size()], 0xBEEF) << "wrote past n";
    }
}

TEST(StringToJis, NonPositiveCountWritesNothing) {
    const std::uint8_t src[] = {0x41};
    for (const int n : {0, -1, -100}) {
        std::uint16_t dst[1] = {0xBEEF};
        EXPECT_EQ(string_to_jis(src, dst, n), 0);
        EXPECT_EQ(dst[0], 0xBEEF);
    }
}

TEST(SjisToJis, Examples) {
    // One lead byte covers two rows. Under 0x81, the trail bytes up to 0x9E fill row 0x21 and end
    // at 0x217E, and 0x9F starts row 0x22 at 0x2221. 0x7F and 0x80 both give 0x2160.
    const code_case cases[] = {
        {0x8140, 0x2121}, {0x817E, 0x215F}, {0x817F, 0x2160}, {0x8180, 0x2160},
        {0x819E, 0x217E}, {0x819F, 0x2221}, {0x81FC, 0x227E}, {0x889F, 0x3021},
        {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0xEFFC, 0x7E7E},
        {0xF040, 0x7F21}, {0xFCFC, 0x987E},
        // Rejected byte ranges.
        {0x0041, 0}, {0x8040, 0}, {0x813F, 0}, {0x81FD, 0}, {0xA040, 0}, {0xDF40, 0}, {0xFD40, 0},
        // Higher bits are ignored.
        {0x18140, 0x2121}, {0x58140, 0x2121}, {0xFFFF8140, 0x2121},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sjis_to_jis(c.code), c.expected) << std::hex << "code 0x" << c.code;
    }
}

// Every two-byte value: 60 lead bytes x 189 trail bytes are accepted, and
// their results cover rows 0x21-0x98 x cells 0x21-0x7E exactly, the trail
// byte 0x7F doubling 0x80.
TEST(SjisToJis, AcceptedCodesCoverTheGrid) {
    int accepted = 0;
    std::set<std::uint16_t> results;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const std::uint16_t jis = sjis_to_jis(code);
        const unsigned lead = code >> 8;
        const unsigned trail = code & 0xFF;
        const bool in_range = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                              trail >= 0x40 && trail <= 0xFC;
        // An assertion, so that a wrong range stops at its first code instead of reporting
        // thousands.
        ASSERT_EQ(jis != 0, in_range) << std::hex << "code 0x" << code;
        if (jis == 0) continue;
        ++accepted;
        results.insert(jis);
        const unsigned row = jis >> 8;
        const unsigned cell = jis & 0xFF;
        EXPECT_TRUE(row >= 0x21 && row <= 0x98 && cell >= 0x21 && cell <= 0x7E) << std::hex << code;
        if (trail == 0x7F) {
            EXPECT_EQ(jis, sjis_to_jis(code + 1)) << std::hex << code;
        }
    }
    EXPECT_EQ(accepted, 11340);
    EXPECT_EQ(results.size(), 11280u);
    // 120 rows of 94 cells make 11280. The loop has shown that each result lies inside this grid,
    // so that many different results must fill it without a gap.
    EXPECT_EQ(results.size(), (0x98u - 0x21u + 1u) * 94u);
}

TEST(SjisToJis, LeadBytesGiveTheirRows) {
    struct lead_case {
        unsigned first_lead, last_lead, first_row, last_row;
    };
    // Trail 0x40 gives the first row of a lead byte and 0xFC its second. The 31 leads 0x81 to 0x9F
    // make 62 rows, 0x21 to 0x5E, and 0xE0 carries on at 0x5F although the leads in between are
    // skipped.
    const lead_case cases[] = {{0x81, 0x9F, 0x21, 0x5E}, {0xE0, 0xEF, 0x5F, 0x7E}, {0xF0, 0xFC, 0x7F, 0x98}};
    for (const auto& c : cases) {
        EXPECT_EQ(sjis_to_jis(c.first_lead << 8 | 0x40) >> 8, c.first_row) << std::hex << c.first_lead;
        EXPECT_EQ(sjis_to_jis(c.last_lead << 8 | 0xFC) >> 8, c.last_row) << std::hex << c.last_lead;
    }
}

// Checked while compiling, so a function that stops being constexpr breaks the build and not just
// a test run.
static_assert(sjis_to_jis(0x889F) == 0x3021, "usable in constant expressions");

}  // namespace
}  // namespace mivo::test
