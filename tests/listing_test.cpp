// The -d listing: offset table, name records, cmap records and the
// bodies of cmap formats 0, 2 and 4, on well-formed and damaged tables.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "info/cmap_listing.h"
#include "info/listing_run.h"
#include "info/name_listing.h"
#include "support/run_mivo.h"
#include "support/sfnt_builder.h"
#include "support/stdout_capture.h"

namespace mivo::test {
namespace {

// The printer writes to standard output and returns nothing used here, so its text is caught there
// and compared as one string.
std::string name_listing(const byte_vector& table) {
    return capture_stdout([&] { print_name_table(table); });
}

std::string cmap_listing(const byte_vector& table) {
    return capture_stdout([&] { print_cmap_table(table); });
}

// The 32 rows of a format 0 or format 2 array dump, given its 256 entries
// already formatted ("0x00, " or "    0, ").
std::string dump_rows(const std::array<std::string, 256>& entries) {
    static const char hex[] = "0123456789abcdef";
    std::string rows;
    for (unsigned row = 0; row < 256; row += 8) {
        rows += "\t";
        for (unsigned i = row; i < row + 8; ++i) rows += entries[i];
        rows += std::string(" /* ") + hex[row >> 4] + hex[row & 15] + " */\n";
    }
    return rows;
}

// Gives a dump in which all entries are alike; a test then overwrites the few that its table sets.
std::array<std::string, 256> filled(const std::string& entry) {
    std::array<std::string, 256> entries;
    entries.fill(entry);
    return entries;
}

// The twelve bytes are a four-byte version and four big-endian words. The counts print in decimal
// but searchRange in hex, so bytes 01 00 show as 100 and not as 256, while numTables 00 10 shows
// as 16.
TEST(TtfHeaderListing, ShowsSearchFieldsInHex) {
    offset_table header;
    header.bytes = {0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x04, 0x00, 0x00};
    EXPECT_EQ(capture_stdout([&] { print_ttf_header(header); }),
              "* TTF header\n"
              "version\t\t: 00010000\n"
              "numTables\t: 16\n"
              "searchRange\t: 100\n"
              "entrySelector\t: 4\n"
              "rangeShift\t: 0\n");
}

// One record per case: the listing is the four header lines of a
// one-record table, then the record's block.
struct name_case {
    // Also the test's name in GoogleTest, so it may hold no spaces or punctuation.
    const char* what;
    // In order: platform, encoding, language, name ID and the string's bytes. The name_table
    // helper works out the string's length and offset, which the expected block then shows.
    name_entry record;
    const char* block;
};

// The offset is where the strings start: 6 bytes of table header and one 12-byte record make 18. A
// table with another number of records needs its own head.
const char* const one_record_head =
    "* name table\n"
    "format\t\t: 0\n"
    "numTables\t: 1\n"
    "offset\t\t: 18\n";

// Runs one table of a single record per case, so a difference in the output points to that
// record's fields.
class NameRecordListing : public testing::TestWithParam<name_case> {};

// The whole output is compared, not a part of it, so an extra line or a changed tab fails the case
// as well.
TEST_P(NameRecordListing, ListsBlock) {
    const name_case& c = GetParam();
    EXPECT_EQ(name_listing(name_table({c.record})), one_record_head + std::string(c.block));
}

INSTANTIATE_TEST_SUITE_P(
    Records, NameRecordListing,
    testing::Values(
        name_case{"MacFamilyName", {1, 0, 0, 1, "Test"},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
                  "NameId\t\t: Font family name\nlength\t\t: 4\noffset\t\t: 0\nnamedata\t: Test\n"},
        name_case{"MacThaiLastLanguage", {1, 21, 22, 2, "x"},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (21) Thai\nLanguageID\t: (16) Thai\n"
                  "NameId\t\t: Font subfamily name\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: x\n"},
        name_case{"MacLanguageBeyondList", {1, 32, 23, 7, "x"},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (32) Uninterp\nLanguageID\t: (17) ???\n"
                  "NameId\t\t: Trademark\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: x\n"},
        name_case{"MacScriptBeyondList", {1, 33, 0xFFFF, 0, "x"},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (33)\nLanguageID\t: (ffff) ???\n"
                  "NameId\t\t: Copyright notice\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: x\n"},
        name_case{"MicrosoftTwoByteStringLooksEmpty", {3, 1, 0x409, 4, std::string("\0T\0e", 4)},
                  "PlatformId\t: (3) Microsoft\nPlatformSpID\t: (1) Unicode/UGL character set\n"
                  "LanguageID\t: (409)\nNameId\t\t: Full font name\nlength\t\t: 4\noffset\t\t: 0\n"
                  "namedata\t: \n"},
        name_case{"MicrosoftLastAndBeyond", {3, 6, 0x411, 6, "P"},
                  "PlatformId\t: (3) Microsoft\nPlatformSpID\t: (6) Johab\nLanguageID\t: (411)\n"
                  "NameId\t\t: Postscript name\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: P\n"},
        name_case{"MicrosoftEncodingBeyondList", {3, 10, 0, 5, "v"},
                  "PlatformId\t: (3) Microsoft\nPlatformSpID\t: (10)\nLanguageID\t: (0)\n"
                  "NameId\t\t: Version string\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: v\n"},
        name_case{"AppleUnicodeHasNoEncodingText", {0, 3, 0, 3, std::string("\0A", 2)},
                  "PlatformId\t: (0) Apple Unicode\nPlatformSpID\t: (3)\nLanguageID\t: (0)\n"
                  "NameId\t\t: Unique font identifier\nlength\t\t: 2\noffset\t\t: 0\nnamedata\t: \n"},
        name_case{"IsoEncodings", {2, 1, 22, 1, "i"},
                  "PlatformId\t: (2) ISO\nPlatformSpID\t: (1) ISO 10646\nLanguageID\t: (16)\n"
                  "NameId\t\t: Font family name\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: i\n"},
        name_case{"IsoEncodingBeyondList", {2, 3, 0, 1, "i"},
                  "PlatformId\t: (2) ISO\nPlatformSpID\t: (3)\nLanguageID\t: (0)\n"
                  "NameId\t\t: Font family name\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: i\n"},
        name_case{"PlatformAndNameIdBeyondLists", {4, 1, 0, 8, "z"},
                  "PlatformId\t: (4)\nPlatformSpID\t: (1)\nLanguageID\t: (0)\n"
                  "NameId\t\t: (8)\nlength\t\t: 1\noffset\t\t: 0\nnamedata\t: z\n"},
        name_case{"EmptyName", {1, 0, 0, 1, ""},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
                  "NameId\t\t: Font family name\nlength\t\t: 0\noffset\t\t: 0\nnamedata\t: \n"},
        name_case{"StopsAtEmbeddedZero", {1, 0, 0, 1, std::string("ab\0cd", 5)},
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
                  "NameId\t\t: Font family name\nlength\t\t: 5\noffset\t\t: 0\nnamedata\t: ab\n"}),
    [](const testing::TestParamInfo<name_case>& info) { return info.param.what; });

// Two records put the strings at 6 + 2 * 12 = 30, with "AB" at 0 and "CD" at 2. Printing up to a
// zero byte instead of by length would show "ABCD" for the first.
TEST(NameTableListing, CopiesExactlyLengthBytes) {
    // The strings lie back to back with no zero byte between them.
    EXPECT_EQ(name_listing(name_table({{1, 0, 0, 1, "AB"}, {3, 1, 0x409, 1, "CD"}})),
              "* name table\nformat\t\t: 0\nnumTables\t: 2\noffset\t\t: 30\n"
              "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
              "NameId\t\t: Font family name\nlength\t\t: 2\noffset\t\t: 0\nnamedata\t: AB\n"
              "PlatformId\t: (3) Microsoft\nPlatformSpID\t: (1) Unicode/UGL character set\n"
              "LanguageID\t: (409)\nNameId\t\t: Font family name\nlength\t\t: 2\noffset\t\t: 2\n"
              "namedata\t: CD\n");
}

TEST(NameTableListing, DamagedTables) {
    // With no records the table is its 6-byte header, and the string offset equals that size.
    EXPECT_EQ(name_listing(name_table({})), "* name table\nformat\t\t: 0\nnumTables\t: 0\noffset\t\t: 6\n");
    // Five bytes are one short of the header, so the title is printed and no field after it.
    EXPECT_EQ(name_listing({0, 0, 0, 1, 0}), "* name table\n");

    // count 2, but the table ends inside the second record: one block,
    // and the first record's string (past the end) lists empty.
    byte_vector cut_record = name_table({{1, 0, 0, 1, "AB"}, {1, 0, 0, 2, "CD"}});
    // 29 bytes: the header, the first record and 11 of the second's 12 bytes. The strings would
    // start at 30, so none of them is left either.
    cut_record.resize(6 + 12 + 11);
    // The header still shows the stored count of 2, and the first record its stored length of 2.
    // Damage shortens what is listed and does not change the fields that were read.
    EXPECT_EQ(name_listing(cut_record),
              "* name table\nformat\t\t: 0\nnumTables\t: 2\noffset\t\t: 30\n"
              "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
              "NameId\t\t: Font family name\nlength\t\t: 2\noffset\t\t: 0\nnamedata\t: \n");

    // A string running past the table end is cut there.
    byte_vector cut_string = name_table({{1, 0, 0, 1, "Hello"}});
    // The strings start at 18, so the table shrinks from 23 to 21 bytes and three letters of
    // "Hello" remain. The length line keeps the stored 5.
    cut_string.resize(cut_string.size() - 2);
    EXPECT_EQ(name_listing(cut_string),
              std::string(one_record_head) +
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\nLanguageID\t: (0) English\n"
                  "NameId\t\t: Font family name\nlength\t\t: 5\noffset\t\t: 0\nnamedata\t: Hel\n");
}

// The ID lines of a (3, 1) record, as the cmap listing prints them. They have no LanguageID line,
// unlike a name record's.
const char* const ms_unicode = "PlatformId\t: (3) Microsoft\nPlatformSpID\t: (1) Unicode/UGL character set\n";

// A cmap table of one (3, 1) record whose subtable starts at offset 12.
std::string one_record_listing(const byte_vector& subtable) {
    // The last number in the record is an index into the list of subtables, and cmap_table turns
    // it into the offset. The 4-byte header and one 8-byte record place the subtable at 12.
    return cmap_listing(cmap_table({{3, 1, 0}}, {subtable}));
}

// Everything printed before the subtable's own lines. Tests add the expected text from the format
// line on.
std::string one_record_head_lines() {
    return std::string("* cmap table\nversion\t\t: 0\nnumTables\t: 1\n") + ms_unicode + "offset\t\t: 12\n";
}

// A whole header is 4 bytes: with it the two fields are listed even for zero records, and with 3
// bytes the title stands alone.
TEST(CmapTableListing, EmptyAndShortTables) {
    EXPECT_EQ(cmap_listing(cmap_table({}, {})), "* cmap table\nversion\t\t: 0\nnumTables\t: 0\n");
    EXPECT_EQ(cmap_listing({0, 0, 0}), "* cmap table\n");
}

// The helper puts the 6 bytes of format, length and version before the body, so 6 body bytes give
// length 12. The body of a format 6 subtable adds no line.
TEST(CmapTableListing, Format6ListsHeaderOnly) {
    EXPECT_EQ(one_record_listing(cmap_subtable_raw(6, {0, 0x20, 0, 1, 0, 5})),
              one_record_head_lines() + "format\t\t: 6\nlength\t\t: 12\nversion\t\t: 0\n");
}

TEST(CmapTableListing, RecordsSharingASubtableListItTwice) {
    // One segment takes 16 fixed bytes and 8 for its four words, hence length 24. Its delta of 1
    // maps code 0x41, which is 65, to glyph 66.
    const byte_vector sub = cmap_format4({{0x41, 0x41, 1}});
    const std::string body =
        "format\t\t: 4\nlength\t\t: 24\nversion\t\t: 0\n"
        "segCountX2\t: 2\nsearchRange\t: 2\nentrySelector\t: 0\nrangeShift\t: 0\n"
        "seg #    1: st 0041  ed 0041  dl      1  ro     0\n"
        "code 0041: glyph    66\n";
    // Three records end at 4 + 3 * 8 = 28, where the shared subtable lies, and the other follows
    // at 28 + 24 = 52. The shared body is expected in full under both records, so the listing does
    // not remember which offsets it has shown.
    EXPECT_EQ(cmap_listing(cmap_table({{0, 3, 0}, {3, 1, 0}, {1, 0, 1}}, {sub, cmap_subtable_raw(6, {})})),
              "* cmap table\nversion\t\t: 0\nnumTables\t: 3\n"
              "PlatformId\t: (0) Apple Unicode\nPlatformSpID\t: (3)\noffset\t\t: 28\n" +
                  body + ms_unicode + "offset\t\t: 28\n" + body +
                  "PlatformId\t: (1) Macintosh\nPlatformSpID\t: (0) Roman\noffset\t\t: 52\n"
                  "format\t\t: 6\nlength\t\t: 6\nversion\t\t: 0\n");
}

// A record's ID and offset lines are listed even when its offset leads nowhere; what is left out
// is the subtable's format, length and version.
TEST(CmapTableListing, RecordsWhoseSubtableHeaderDoesNotFit) {
    // The first record points into the second, 4 bytes before the table end.
    const byte_vector table = cmap_table({{3, 1, 0, true, 16}, {3, 1, 0, true, 0x80000000u}}, {});
    // Two records make a table of 20 bytes, so offset 16 leaves 4 of the 6 bytes that the subtable
    // header needs. The second offset has its top bit set and must print as an unsigned number,
    // not as a negative one.
    EXPECT_EQ(cmap_listing(table),
              std::string("* cmap table\nversion\t\t: 0\nnumTables\t: 2\n") + ms_unicode + "offset\t\t: 16\n" +
                  ms_unicode + "offset\t\t: 2147483648\n");

    // numTables 3, but only two whole records.
    byte_vector cut = cmap_table({{3, 1, 0}, {3, 1, 0}, {3, 1, 0}}, {});
    // 27 bytes: the third record has 7 of its 8 bytes, so it is not listed, though numTables still
    // shows 3.
    cut.resize(4 + 8 * 2 + 7);
    // The records name subtable 0 while the list of subtables is empty. They list offset
    // 0xFFFFFFFF, far past the table's end, so no subtable lines follow.
    EXPECT_EQ(cmap_listing(cut), std::string("* cmap table\nversion\t\t: 0\nnumTables\t: 3\n") + ms_unicode +
                                     "offset\t\t: 4294967295\n" + ms_unicode + "offset\t\t: 4294967295\n");
}

// Here the six header bytes fit but the arrays behind them do not. The listing must then stop
// after the version line and not print a partial body.
TEST(CmapTableListing, ViewsThatDoNotFitListTheHeaderOnly) {
    struct view_case {
        // Shown when a case fails; it is not a test name, so it may hold spaces and commas.
        const char* what;
        byte_vector subtable;
        const char* header;
    };
    byte_vector short_format0 = cmap_format0({});
    // 261 bytes remain while the length field still says 262. The bytes present decide whether the
    // body is listed, not the stored length.
    short_format0.pop_back();
    std::array<std::uint16_t, 256> keys{};
    // A key is 8 times a subheader's index, so 800 refers to subheader 100, and counting from 0
    // makes 101 of them. The 518 bytes stored end right after the keys.
    keys[0x81] = 8 * 100;  // 101 subheaders, none stored
    byte_vector short_format2 = cmap_format2(keys, {}, {});
    raw_format4 many_segments;
    // 100 segments need 16 + 100 * 8 = 816 bytes, and the subtable has 16.
    many_segments.seg_count_x2 = 200;
    // Two cases miss by a single byte: 517 bytes where format 2's header and keys take 6 + 512 =
    // 518, and 13 where format 4's fixed fields take 14.
    const view_case cases[] = {
        {"format 0, 261 bytes", short_format0, "format\t\t: 0\nlength\t\t: 262\nversion\t\t: 0\n"},
        {"format 2, keys only", short_format2, "format\t\t: 2\nlength\t\t: 518\nversion\t\t: 0\n"},
        {"format 2, 517 bytes", cmap_subtable_raw(2, byte_vector(511)), "format\t\t: 2\nlength\t\t: 517\nversion\t\t: 0\n"},
        {"format 4, 100 segments, none stored", cmap_format4_raw(many_segments),
         "format\t\t: 4\nlength\t\t: 16\nversion\t\t: 0\n"},
        {"format 4, 13 bytes", cmap_subtable_raw(4, byte_vector(7)), "format\t\t: 4\nlength\t\t: 13\nversion\t\t: 0\n"},
    };
    // The header lines show the stored length, so each case has its own text for them.
    for (const view_case& c : cases) {
        EXPECT_EQ(one_record_listing(c.subtable), one_record_head_lines() + c.header) << c.what;
    }
}

TEST(CmapFormat0Listing, DumpsEveryGlyphByte) {
    std::array<std::uint8_t, 256> glyphs{};
    // Two values that show the formatting: 10 must come out as 0x0a with its leading zero, and
    // 0xff in the last place shows that the dump reaches entry 255.
    glyphs[0x41] = 10;
    glyphs[0xff] = 0xff;
    std::array<std::string, 256> entries = filled("0x00, ");
    entries[0x41] = "0x0a, ";
    entries[0xff] = "0xff, ";
    const std::string listing = one_record_listing(cmap_format0(glyphs));
    EXPECT_EQ(listing, one_record_head_lines() + "format\t\t: 0\nlength\t\t: 262\nversion\t\t: 0\n" +
                           "glyphIdArray\t:\n" + dump_rows(entries));
    // Written out by hand, because the comparison above uses dump_rows and would share a mistake
    // made there. Entry 0x41 is the second of row 40, and entry 0xff the last of row f8.
    EXPECT_NE(listing.find("\t0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  /* 40 */\n"), std::string::npos);
    EXPECT_NE(listing.find("0x00, 0xff,  /* f8 */\n"), std::string::npos);
}

// With all keys zero, each byte is a code of its own and its glyph is read from the array by that
// byte. Subheader 0 has an entry count of 0, yet all 256 codes are listed, so neither its count
// nor its delta is used.
TEST(CmapFormat2Listing, AllKeysZeroTakesGlyphsAsStored) {
    std::vector<std::uint16_t> glyphs(256);
    for (unsigned i = 0; i < 256; ++i) glyphs[i] = static_cast<std::uint16_t>(1000 + i);
    // The delta of subheader 0 is never applied.
    const std::string listing = one_record_listing(cmap_format2({}, {{0, 0, 5, 0}}, glyphs));
    // Length 1038 is 6 for the header, 512 for the keys, 8 for one subheader and 512 for the
    // glyphs.
    const std::string head = one_record_head_lines() + "format\t\t: 2\nlength\t\t: 1038\nversion\t\t: 0\n" +
                             "subHeaderKeys\t:\n" + dump_rows(filled("    0, ")) + "subHeaders\t: (1)\n" +
                             "    #    0: st 0000  ec     0  dl      5  ro    0\n";
    // Checked with ASSERT because the rest is cut at the head's size; on a shorter listing that
    // cut would throw.
    ASSERT_EQ(listing.substr(0, head.size()), head);
    const std::string pairs = listing.substr(head.size());
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 256);
    // One pair line is 23 characters with its line end, so 46 covers the first two and 23 the
    // last. Code 0xff gives 1000 + 255 = 1255, not 1260, which is what the delta of 5 would make
    // it.
    EXPECT_EQ(pairs.substr(0, 46), "code 0000: glyph  1000\ncode 0001: glyph  1001\n");
    EXPECT_EQ(pairs.substr(pairs.size() - 23), "code 00ff: glyph  1255\n");
}

TEST(CmapFormat2Listing, SubheadersGiveTwoByteCodes) {
    std::array<std::uint16_t, 256> keys{};
    // Keys 8 and 16 make 0x81 and 0x82 the first bytes of two-byte codes, through subheaders 1 and
    // 2. The highest key also sets the number of subheaders: 16 / 8 + 1 = 3.
    keys[0x81] = 8;
    keys[0x82] = 16;
    // glyphIdArray starts at 518 + 24 = 542. Subheader 1's idRangeOffset
    // field lies at 532 and reaches word 0; subheader 2's at 540 reaches
    // word 3. The table holds six words, so single-byte codes 06..ff
    // have none and get no line.
    const std::vector<subheader_entry> subheaders{{0, 0, 0, 0}, {0x40, 3, 0, 10}, {0x10, 2, 0xFFFF, 8}};
    // Words 0 to 2 serve subheader 1 and words 3 and 4 subheader 2. Delta 0xFFFF wraps at 16 bits,
    // so word 5 becomes glyph 4, but a zero word stays glyph 0 and takes no delta. The single-byte
    // codes 00 to 05 read the same six words unchanged.
    const std::vector<std::uint16_t> glyphs{7, 0, 9, 5, 0, 11};
    std::array<std::string, 256> entries = filled("    0, ");
    entries[0x81] = "    8, ";
    entries[0x82] = "   16, ";
    // The subheader lines show the range offset in hex, so 10 reads "a", and the delta unsigned as
    // 65535. Format 4 prints its delta signed. Length 554 is 542 and the six words.
    EXPECT_EQ(one_record_listing(cmap_format2(keys, subheaders, glyphs)),
              one_record_head_lines() + "format\t\t: 2\nlength\t\t: 554\nversion\t\t: 0\n" + "subHeaderKeys\t:\n" +
                  dump_rows(entries) +
                  "subHeaders\t: (3)\n"
                  "    #    0: st 0000  ec     0  dl      0  ro    0\n"
                  "    #    1: st 0040  ec     3  dl      0  ro    a\n"
                  "    #    2: st 0010  ec     2  dl  65535  ro    8\n"
                  "code 0000: glyph     7\ncode 0001: glyph     0\ncode 0002: glyph     9\n"
                  "code 0003: glyph     5\ncode 0004: glyph     0\ncode 0005: glyph    11\n"
                  "code 8140: glyph     7\ncode 8141: glyph     0\ncode 8142: glyph     9\n"
                  "code 8210: glyph     4\ncode 8211: glyph     0\n");
}

// A two-byte code is the first byte times 256 plus the subheader's first code plus the entry's
// number, and it is not cut to 16 bits: 0xFE00 + 0xFFFF gives 1fdff.
TEST(CmapFormat2Listing, CodesAsComputedAndWordsOutsideTheTable) {
    std::array<std::uint16_t, 256> keys{};
    keys[0xff] = 8;
    keys[0xfe] = 9;  // not a multiple of 8: still subheader 1
    // Subheader 1 reaches words 0 and 1 from its field at 532 (the
    // array starts at 534); entry 2 would lie past the table end.
    const std::vector<subheader_entry> subheaders{{0, 0, 0, 0}, {0xFFFF, 3, 1, 2}};
    const std::string listing = one_record_listing(cmap_format2(keys, subheaders, {0x30, 0x31}));
    // Skips the header and the dumps. The encoding's text does not match early, because "Unicode"
    // is followed there by a slash and not by a space.
    const std::string pairs = listing.substr(listing.find("code "));
    // Words 0x30 and 0x31 are 48 and 49, shown as they are for codes 00 and 01 and with delta 1
    // added for the two-byte codes. The subheader counts 3 entries, but the third has no word in
    // the table and so no line.
    EXPECT_EQ(pairs,
              "code 0000: glyph    48\ncode 0001: glyph    49\n"
              "code 1fdff: glyph    49\ncode 1fe00: glyph    50\n"
              "code 1feff: glyph    49\ncode 1ff00: glyph    50\n");
}

// Format 4 subtables in exact detail; each expected text starts at the
// subtable's format line.
struct format4_case {
    // The test's name, so letters and digits only.
    const char* what;
    // Already built as bytes: cmap_format4 lays out a consistent subtable from segments, while
    // cmap_format4_raw takes the fields as given, odd or wrong ones included.
    byte_vector subtable;
    const char* listing;
};

// Segments are listed first, all of them, and the pairs after them, also all together; the
// expected texts follow that order.
class CmapFormat4Listing : public testing::TestWithParam<format4_case> {};

TEST_P(CmapFormat4Listing, ListsSegmentsAndPairs) {
    EXPECT_EQ(one_record_listing(GetParam().subtable), one_record_head_lines() + GetParam().listing);
}

// Builds a subtable with one segment and a delta of 0, so glyphs come out as the stored words. The
// segment count and the range offset go in unchecked, which lets a case pass an odd value.
raw_format4 one_segment(std::uint16_t seg_count_x2, std::uint16_t start, std::uint16_t end,
                        std::uint16_t id_range_offset, std::vector<std::uint16_t> words) {
    raw_format4 f;
    // The other search fields are not set, and the listings expected for these tables show them as
    // 0.
    f.seg_count_x2 = seg_count_x2;
    f.end_code = {end};
    f.start_code = {start};
    f.id_delta = {0};
    f.id_range_offset = {id_range_offset};
    f.glyph_words = std::move(words);
    return f;
}

// A glyph is the code plus the delta modulo 65536: 0x20 with delta 0xFFE3, which is -29, gives 3,
// and 0xFFFF with delta 1 gives 0. Range offsets count from their own field: in the first of two
// segments, 4 passes both offset fields and reaches word 0. There the delta is added to nonzero
// words only, so 7, 0, 9 become 9, 0, 11. Codes with glyph 0 are listed, but a code whose word
// lies past the table's end is not. A segment that starts above its end keeps its "seg" line.
INSTANTIATE_TEST_SUITE_P(
    Subtables, CmapFormat4Listing,
    testing::Values(
        format4_case{"NegativeDeltaAndClosingSegment",
                     cmap_format4({{0x20, 0x22, 0xFFE3}, {0xFFFF, 0xFFFF, 1}}),
                     "format\t\t: 4\nlength\t\t: 32\nversion\t\t: 0\n"
                     "segCountX2\t: 4\nsearchRange\t: 4\nentrySelector\t: 1\nrangeShift\t: 0\n"
                     "seg #    1: st 0020  ed 0022  dl    -29  ro     0\n"
                     "seg #    2: st ffff  ed ffff  dl      1  ro     0\n"
                     "code 0020: glyph     3\ncode 0021: glyph     4\ncode 0022: glyph     5\n"
                     "code ffff: glyph     0\n"},
        format4_case{"RangeOffsetThroughGlyphWords",
                     cmap_format4({{0x41, 0x43, 2, {7, 0, 9}}, {0xFFFF, 0xFFFF, 1}}),
                     "format\t\t: 4\nlength\t\t: 38\nversion\t\t: 0\n"
                     "segCountX2\t: 4\nsearchRange\t: 4\nentrySelector\t: 1\nrangeShift\t: 0\n"
                     "seg #    1: st 0041  ed 0043  dl      2  ro     4\n"
                     "seg #    2: st ffff  ed ffff  dl      1  ro     0\n"
                     "code 0041: glyph     9\ncode 0042: glyph     0\ncode 0043: glyph    11\n"
                     "code ffff: glyph     0\n"},
        // segCountX2 3 is one segment; idRangeOffset 3 counts as 2.
        format4_case{"OddSegCountAndOddRangeOffset", cmap_format4_raw(one_segment(3, 0x41, 0x42, 3, {5, 6})),
                     "format\t\t: 4\nlength\t\t: 28\nversion\t\t: 0\n"
                     "segCountX2\t: 3\nsearchRange\t: 0\nentrySelector\t: 0\nrangeShift\t: 0\n"
                     "seg #    1: st 0041  ed 0042  dl      0  ro     3\n"
                     "code 0041: glyph     5\ncode 0042: glyph     6\n"},
        format4_case{"GlyphWordsRunOutAtTableEnd", cmap_format4_raw(one_segment(2, 0x50, 0x53, 2, {1, 2})),
                     "format\t\t: 4\nlength\t\t: 28\nversion\t\t: 0\n"
                     "segCountX2\t: 2\nsearchRange\t: 0\nentrySelector\t: 0\nrangeShift\t: 0\n"
                     "seg #    1: st 0050  ed 0053  dl      0  ro     2\n"
                     "code 0050: glyph     1\ncode 0051: glyph     2\n"},
        format4_case{"StartAboveEndGivesNoPair", cmap_format4({{0x61, 0x60, 0}, {0xFFFF, 0xFFFF, 1}}),
                     "format\t\t: 4\nlength\t\t: 32\nversion\t\t: 0\n"
                     "segCountX2\t: 4\nsearchRange\t: 4\nentrySelector\t: 1\nrangeShift\t: 0\n"
                     "seg #    1: st 0061  ed 0060  dl      0  ro     0\n"
                     "seg #    2: st ffff  ed ffff  dl      1  ro     0\n"
                     "code ffff: glyph     0\n"}),
    [](const testing::TestParamInfo<format4_case>& info) { return info.param.what; });

TEST(CmapFormat4Listing, OddSegCountX2ElevenListsFiveSegments) {
    raw_format4 f;
    // Halved and rounded down, 11 gives five segments, the number stored in each array below. The
    // listing shows the field as stored, 11.
    f.seg_count_x2 = 11;
    f.end_code = {0x10, 0x20, 0x30, 0x40, 0xFFFF};
    f.start_code = {0x10, 0x20, 0x30, 0x40, 0xFFFF};
    // Each segment has its own delta, so an array read from the wrong place would show in the
    // glyphs: 0x10 + 1 = 17, 0x20 + 2 = 34, up to 0x40 + 4 = 68.
    f.id_delta = {1, 2, 3, 4, 1};
    f.id_range_offset = {0, 0, 0, 0, 0};
    const std::string listing = one_record_listing(cmap_format4_raw(f));
    const std::size_t pairs = listing.find("segCountX2");
    // Without the field name there would be no valid position for the substr call below, which
    // would throw.
    ASSERT_NE(pairs, std::string::npos);
    EXPECT_EQ(listing.substr(pairs),
              "segCountX2\t: 11\nsearchRange\t: 0\nentrySelector\t: 0\nrangeShift\t: 0\n"
              "seg #    1: st 0010  ed 0010  dl      1  ro     0\n"
              "seg #    2: st 0020  ed 0020  dl      2  ro     0\n"
              "seg #    3: st 0030  ed 0030  dl      3  ro     0\n"
              "seg #    4: st 0040  ed 0040  dl      4  ro     0\n"
              "seg #    5: st ffff  ed ffff  dl      1  ro     0\n"
              "code 0010: glyph    17\ncode 0020: glyph    34\ncode 0030: glyph    51\ncode 0040: glyph    68\n"
              "code ffff: glyph     0\n");
}

TEST(ListingRun, PrintsTheThreeListingsInOrder) {
    offset_table header;
    // The header claims two tables and the listing repeats that; it is not compared with the empty
    // name and cmap tables given beside it.
    header.bytes = {0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x20, 0x00, 0x01, 0x00, 0x00};
    const byte_vector name = name_table({});
    const byte_vector cmap = cmap_table({}, {});
    // Starts at -1 so that the 0 checked at the end can only come from run_listing.
    int status = -1;
    EXPECT_EQ(capture_stdout([&] { status = run_listing(header, name, cmap); }),
              "* TTF header\nversion\t\t: 00010000\nnumTables\t: 2\nsearchRange\t: 20\nentrySelector\t: 1\n"
              "rangeShift\t: 0\n"
              "* name table\nformat\t\t: 0\nnumTables\t: 0\noffset\t\t: 6\n"
              "* cmap table\nversion\t\t: 0\nnumTables\t: 0\n");
    EXPECT_EQ(status, 0);
}

// Runs the program itself on a font file, where the test above calls run_listing directly.
TEST(ListingRun, DashDOnAFontListsItAndWritesNothing) {
    const temp_dir dir;
    const std::string font = dir.path + "/font.ttf";
    // One segment for code 0xFFFF is enough: it yields a single pair line, which is then the last
    // line of the output.
    ASSERT_TRUE(write_file(font, simple_font({{3, 1, 0}}, {cmap_format4({{0xFFFF, 0xFFFF, 1}})})));
    const run_result r = run_mivo({font, "-d"});
    EXPECT_EQ(r.status, 0);
    // The program puts the quoted font path before the three listings; run_listing alone does not
    // print it.
    const std::string head = "* \"" + font + "\"\n* TTF header\nversion\t\t: 00010000\nnumTables\t: 2\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    // The name listing's last line is followed at once by the cmap heading, so nothing is printed
    // between the two.
    EXPECT_NE(r.out.find("namedata\t: Test\n* cmap table\n"), std::string::npos);
    // The pair line is 23 characters long with its line end, so this also shows that nothing
    // follows the listing.
    EXPECT_EQ(r.out.substr(r.out.size() - 23), "code ffff: glyph     0\n");
    EXPECT_EQ(r.out.find("* cmap format"), std::string::npos);
    // With -d, no file named after the font may appear beside it under either ending.
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/font.zen"));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/font.han"));
}

}  // namespace
}  // namespace mivo::test
