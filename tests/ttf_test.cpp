// The font reader on its own: collections and members, the directory,
// whole tables, records that fit, checksums and binary search fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/font_builder.h"
#include "support/run_mivo.h"
#include "ttf/cmap.h"
#include "ttf/collection.h"
#include "ttf/name_table.h"
#include "ttf/sfnt_layout.h"

namespace mivo::test {
namespace {

byte_vector small_font() { return full_font(cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, 0x5A, 1}})}), {}); }

// In version 1 a 12-byte header and two 4-byte member offsets come first, so member 0 starts at
// byte 20. Member 1 leaves out `name`; the two share `head` and `cmap`.
byte_vector two_members(std::uint16_t major_version = 1) {
    return collection({{"head", head_table()}, {"name", name_table({})}, {"cmap", byte_vector(8)}},
                      {{{0, 1, 2}}, {{0, 2}}}, major_version);
}

// Opens the bytes as a file and reads its members, then member `index`.
struct opened {
    temp_dir dir;
    std::FILE* file = nullptr;
    font_members members;
    // Stands until the header is read, so a font that cannot be written or opened is not taken for
    // a good one.
    font_file_fault file_fault = font_file_fault::unreadable;
    member_fault fault = member_fault::none;
    sfnt_font font;

    // Reads in two stages: the members first, then one of them, and only if the first stage
    // succeeded. On a file fault `fault` therefore stays none, which the cases expect.
    opened(const byte_vector& data, std::size_t index) {
        const std::string path = dir.path + "/font";
        if (!write_file(path, data) || !(file = std::fopen(path.c_str(), "rb"))) return;
        file_fault = read_font_members(file, members);
        if (file_fault == font_file_fault::none) fault = read_member(file, members, index, font);
    }
    // The body runs before the fields are destroyed, so the file is closed while `dir` still
    // exists.
    ~opened() {
        if (file) std::fclose(file);
    }
};

struct file_case {
    const char* what;
    byte_vector data;
    std::size_t index;
    font_file_fault file_fault;
    member_fault fault;
    std::size_t members;
};

std::vector<file_case> file_cases() {
    std::vector<file_case> cases;
    cases.push_back({"single_font", small_font(), 0, font_file_fault::none, member_fault::none, 1});
    cases.push_back({"cff_font", full_font(byte_vector(8), {}, {}, 4, 0x4F54544F), 0, font_file_fault::none,
                     member_fault::none, 1});
    cases.push_back({"collection_v1", two_members(1), 1, font_file_fault::none, member_fault::none, 2});
    cases.push_back({"collection_v2", two_members(2), 1, font_file_fault::none, member_fault::none, 2});
    cases.push_back({"three_bytes", {0, 1, 0}, 0, font_file_fault::not_a_font, member_fault::none, 0});
    cases.push_back({"text_file", byte_vector(40, 'a'), 0, font_file_fault::not_a_font, member_fault::none, 0});
    byte_vector v3 = two_members();
    v3[5] = 3;
    v3[4] = 0;
    cases.push_back({"collection_version_3", v3, 0, font_file_fault::damaged_header, member_fault::none, 0});
    byte_vector none = two_members();
    set_be32(none, 8, 0);
    cases.push_back({"collection_of_none", none, 0, font_file_fault::damaged_header, member_fault::none, 0});
    byte_vector many = two_members();
    // At 4 bytes an offset, this count needs 0x100000000 bytes, which is 0 in 32-bit arithmetic; a
    // size check that wrapped would let it through.
    set_be32(many, 8, 0x40000000);
    cases.push_back({"collection_offsets_past_end", many, 0, font_file_fault::entry_past_end, member_fault::none,
                     0});
    byte_vector header_cut = two_members();
    header_cut.resize(10);
    cases.push_back({"collection_header_cut", header_cut, 0,
                     font_file_fault::damaged_header, member_fault::none, 0});
    cases.push_back({"member_index_past_count", two_members(), 2, font_file_fault::none, member_fault::bad_index,
                     2});
    byte_vector far = two_members();
    // The offset of member 1 is at 12 + 4 = 16. Four bytes before the end leave no room for a
    // 12-byte offset table, but the collection header is still good, so both members are counted.
    set_be32(far, 16, static_cast<std::uint32_t>(far.size() - 4));
    cases.push_back({"member_entry_past_end", far, 1, font_file_fault::none, member_fault::entry_past_end, 2});
    byte_vector foreign = two_members();
    // Member 1 starts at byte 80: 20 for the header and offsets, 12 for the first member's offset
    // table and 48 for its three directory entries. The first word there is its version.
    set_be32(foreign, 20 + 12 + 16 * 3, 0x12345678);
    cases.push_back({"member_of_unknown_version", foreign, 1, font_file_fault::none, member_fault::not_a_font, 2});
    byte_vector no_tables = small_font();
    no_tables[4] = no_tables[5] = 0;
    cases.push_back({"no_tables", no_tables, 0, font_file_fault::none, member_fault::damaged_offset_table, 1});
    byte_vector cut = small_font();
    cut.resize(12 + 16 * 3);
    cases.push_back({"directory_cut", cut, 0, font_file_fault::none, member_fault::damaged_offset_table, 1});
    byte_vector table_cut = small_font();
    // One byte short of an offset table. The version can still be read, so the file passes as a
    // single font and the fault comes from the member, unlike the three-byte case.
    table_cut.resize(11);
    cases.push_back({"offset_table_cut", table_cut, 0,
                     font_file_fault::none, member_fault::entry_past_end, 1});
    return cases;
}

void PrintTo(const file_case& c, std::ostream* out) { *out << c.what; }

class FontFile : public testing::TestWithParam<file_case> {};

TEST_P(FontFile, MembersAndFaults) {
    const file_case& c = GetParam();
    const opened f(c.data, c.index);
    ASSERT_NE(f.file, nullptr);
    EXPECT_EQ(f.file_fault, c.file_fault);
    EXPECT_EQ(f.fault, c.fault);
    EXPECT_EQ(f.members.offsets.size(), c.members);
    if (c.file_fault == font_file_fault::none && c.fault == member_fault::none) {
        table_record head;
        EXPECT_TRUE(find_table(f.font, tag_head, head));
        EXPECT_EQ(head.length, 54u);
        EXPECT_FALSE(load_table_record(f.file, head, f.members.file_size).empty());
    }
}

// `what` becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FontFile, testing::ValuesIn(file_cases()),
                         [](const testing::TestParamInfo<file_case>& info) { return info.param.what; });

TEST(FontFile, TablesPastTheEndOrEmptyAreNotLoaded) {
    const opened f(small_font(), 0);
    ASSERT_EQ(f.fault, member_fault::none);
    const std::uint64_t end = f.members.file_size;
    // In each record the last two values are offset and length. 0xFFFFFFF0 + 0x20 wraps to 0x10 in
    // 32 bits, so a check that adds them in that width would wrongly accept the case.
    struct {
        const char* what;
        table_record table;
        bool loads;
    } cases[] = {
        {"whole_file", {0, 0, 0, static_cast<std::uint32_t>(end)}, true},
        {"last_byte", {0, 0, static_cast<std::uint32_t>(end - 1), 1}, true},
        {"one_past_the_end", {0, 0, static_cast<std::uint32_t>(end - 1), 2}, false},
        {"offset_past_the_end", {0, 0, 0xFFFFFFF0u, 0x20}, false},
        {"empty", {0, 0, 12, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!load_table_record(f.file, c.table, end).empty(), c.loads) << c.what;
        // An empty table lies within the file yet loads nothing, so an empty result alone does not
        // mean that a table is out of bounds.
        EXPECT_EQ(table_in_file(c.table, end), c.loads || c.table.length == 0) << c.what;
    }
}

TEST(RecordCounts, OnlyThoseThatFitAreCounted) {
    const byte_vector cmap = cmap_table({{3, 1, 0}, {1, 0, 0}}, {cmap_format0({})});
    byte_vector claims_more = cmap;
    // Low byte of the record count. The expected value counts each whole 8 bytes after the 4-byte
    // header, subtable bytes included, since the limit is the table's size.
    claims_more[3] = 40;
    const byte_vector name = name_table({{1, 0, 0, 1, "A"}, windows_family("A")});
    byte_vector name_claims_more = name;
    // The table has 33 bytes: 6 of header, 24 of records and 3 of strings. (33 - 6) / 12 gives 2,
    // not the 9 claimed.
    name_claims_more[3] = 9;
    const byte_vector records_cut(name.begin(), name.begin() + 6 + 12 + 11);
    // The helper takes the table, the first record's position, the record size and the claimed
    // count: 16 bytes after position 4 hold two of size 8, not 9. A start past the end must give
    // 0, not a wrapped difference.
    struct {
        const char* what;
        std::size_t got;
        std::size_t expected;
    } cases[] = {
        {"cmap_as_stored", cmap_record_count(cmap), 2},
        {"cmap_count_past_the_table", cmap_record_count(claims_more), 1 + (cmap.size() - 4 - 8) / 8},
        {"cmap_header_only", cmap_record_count(byte_vector{0, 0, 0, 5}), 0},
        {"cmap_shorter_than_header", cmap_record_count(byte_vector{0, 0, 0}), 0},
        {"name_as_stored", name_record_count(name), 2},
        {"name_count_past_the_table", name_record_count(name_claims_more), (name.size() - 6) / 12},
        {"name_second_record_cut", name_record_count(records_cut), 1},
        {"helper_first_past_end", records_that_fit(cmap, cmap.size() + 1, 8, 3), 0},
        {"helper_exact", records_that_fit(byte_vector(20), 4, 8, 9), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    const name_record second = name_record_at(name, 1);
    EXPECT_EQ(platform_id(second), 3);
    EXPECT_EQ(encoding_id(second), 1);
    EXPECT_EQ(language_id(second), 0x409);
    EXPECT_EQ(name_id(second), 1);
    EXPECT_EQ(string_length(second), 2);
    EXPECT_EQ(string_offset(second), 1);
    EXPECT_EQ(platform_id(name_record_at(name, 2)), 0) << "a record past the table reads as zeros";
}

// The walker's choice between walking segments as they stand and the
// overlap-proof walk rests on this sum; it must neither wrap at 16 bits
// nor lose segments at the end of its vector loop.
TEST(Format4Ranges, CodesOfEachSegmentAdded) {
    std::vector<segment_entry> many;  // 37: several vector steps and a tail
    // Three codes a segment, with one code left out between neighbours. The casts are needed
    // because the sums are int and braces refuse narrowing.
    for (std::uint16_t s = 0; s < 37; ++s) many.push_back({static_cast<std::uint16_t>(0x100 + 4 * s),
                                                           static_cast<std::uint16_t>(0x102 + 4 * s), 1, {}});
    // The first case adds 95 + 224 + 1 = 320. A segment whose start is past its end must add 0,
    // not a negative or wrapped length.
    struct {
        const char* what;
        std::vector<segment_entry> segments;
        std::size_t expected;
    } cases[] = {
        {"sorted_with_end_segment", {{0x20, 0x7E, 1, {}}, {0xA0, 0x17F, 1, {}}, {0xFFFF, 0xFFFF, 1, {}}}, 320},
        {"start_past_end_covers_none", {{0x50, 0x40, 1, {}}, {0x41, 0x42, 1, {}}}, 2},
        {"whole_range_does_not_wrap", {{0x0000, 0xFFFF, 1, {}}}, 65536},
        {"overlaps_count_twice", {{0x41, 0x5A, 1, {}}, {0x41, 0x5A, 2, {}}}, 52},
        {"glyph_words_do_not_matter", {{0x41, 0x44, 0, {1, 2, 3, 4}}}, 4},
        {"many_segments", many, 37 * 3},
        {"no_segments", {}, 0},
    };
    for (const auto& c : cases) {
        const byte_vector table = cmap_format4(c.segments);
        cmap_subtable view;
        ASSERT_TRUE(build_cmap_view(table, 0, view)) << c.what;
        EXPECT_EQ(format4_range_codes(view), c.expected) << c.what;
    }
}

TEST(SfntLayout, ChecksumsAndSearchFields) {
    struct {
        const char* what;
        byte_vector data;
        std::uint32_t sum;
    } sums[] = {
        {"empty", {}, 0},
        {"one_word", {0x12, 0x34, 0x56, 0x78}, 0x12345678},
        {"padded_tail", {0, 0, 0, 1, 0xAB}, 0xAB000001},
        {"wraps", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2}, 1},
    };
    for (const auto& c : sums) EXPECT_EQ(table_checksum(c.data), c.sum) << c.what;

    // The plain sum, one word at a time, on long runs of every size class
    // (blocks of words, tails) and on all-0xFF bytes, where every lane carries.
    auto plain_sum = [](const byte_vector& data) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < data.size(); i += 4) {
            std::uint32_t word = 0;
            for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < data.size() ? data[i + k] : 0u);
            sum += word;
        }
        return sum;
    };
    std::uint32_t seed = 1;
    // 3 is less than one word, 1023 to 1025 lie around a 1024-byte edge, and 4097 and 100003 leave
    // tails of 1 and 3 bytes.
    for (const std::size_t size : {3u, 1023u, 1024u, 1025u, 4097u, 100003u}) {
        byte_vector random(size), full(size, 0xFF);
        // The fixed seed gives the same bytes on each run. Bits 16 to 23 are taken because the low
        // bits of such a generator repeat quickly.
        for (std::uint8_t& b : random) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        EXPECT_EQ(table_checksum(random), plain_sum(random)) << size;
        EXPECT_EQ(table_checksum(full), plain_sum(full)) << size;
    }

    // For 9 records of 16 bytes the largest power of two is 8, giving 8 * 16 = 128, log2 8 = 3 and
    // 144 - 128 = 16 left over. No power of two fits a count of 0, so its fields are 0.
    struct {
        unsigned count, unit;
        binary_search_fields expected;
    } fields[] = {
        {0, 16, {0, 0, 0}}, {1, 16, {16, 0, 0}}, {9, 16, {128, 3, 16}}, {16, 16, {256, 4, 0}},
        {39, 2, {64, 5, 14}}, {1, 2, {2, 0, 0}},
    };
    for (const auto& c : fields) {
        const binary_search_fields got = binary_search_header(c.count, c.unit);
        EXPECT_EQ(got.search_range, c.expected.search_range) << c.count << " x " << c.unit;
        EXPECT_EQ(got.entry_selector, c.expected.entry_selector) << c.count << " x " << c.unit;
        EXPECT_EQ(got.range_shift, c.expected.range_shift) << c.count << " x " << c.unit;
    }
}

}  // namespace
}  // namespace mivo::test
