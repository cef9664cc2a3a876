// Copies of collections and of fonts with faults a copy writes right;
// the family name for the BTRON header; failed and refused writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "prep/copy_check.h"
#include "support/btron_cells.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// The single (0,3) record makes prep re-file it under (3,1), which is why that line stands in the
// exact reports expected below.
byte_vector unicode_cmap() { return cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})}); }

// Two TrueType members sharing head and glyf, and a CFF one.
byte_vector three_members(std::uint16_t version) {
    // The length 41 is not a multiple of four, so the table needs 3 bytes of padding.
    byte_vector glyf(41, 7);
    // Members refer to these tables by position, so inserting or moving an entry means changing
    // the index lists below. There are two name tables because the second member has its own.
    const std::vector<table_entry> tables{{"head", head_table()},
                                          {"name", name_table({{1, 0, 0, 1, "Zero"}})},
                                          {"cmap", unicode_cmap()},
                                          {"glyf", glyf},
                                          {"name", name_table({windows_family("One")})},
                                          {"CFF ", byte_vector(30, 9)},
                                          {"DSIG", byte_vector(8)}};
    // Members 0 and 1 share head, cmap and glyf, but member 1 takes name table 4 and the DSIG.
    // Member 2 uses the first name table with CFF outlines, and its version 0x4F54544F spells
    // OTTO.
    return collection(tables, {{{0, 1, 2, 3}}, {{0, 4, 2, 3, 6}}, {{0, 1, 2, 5}, 0x4F54544F}}, version);
}

TEST(Collections, EveryMemberIsCopiedWithItsOwnName) {
    for (const std::uint16_t version : {1, 2}) {
        SCOPED_TRACE(version);
        const temp_dir dir;
        const byte_vector font = three_members(version);
        ASSERT_TRUE(write_file(dir.path + "/set.ttc", font));
        // The CFF member's outlines are no CFF that FreeType reads: kept as they are.
        const run_result run = run_prep({"set.ttc", "--keep-outlines"}, dir.path);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("* a collection of 3 fonts\n* font 0\n* took font 0 of 3\n"), std::string::npos);
        EXPECT_NE(run.out.find("* added the Macintosh family name \"One\"\n* dropped table DSIG"), std::string::npos);
        const char* names[] = {"set-0-bt.ttf", "set-1-bt.ttf", "set-2-bt.otf"};
        const char* families[] = {"Zero", "One", "Zero"};
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_NE(run.out.find(std::string("* wrote \"") + names[i] + "\"\n"), std::string::npos);
            const byte_vector copy = read_file(dir.path + "/" + names[i]);
            const sfnt_directory copied = expect_valid_copy(copy);
            EXPECT_EQ(copied.version, i == 2 ? 0x4F54544Fu : 0x00010000u);
            EXPECT_EQ(expect_tables_kept(font, member_offset(font, i), copy), 2u) << "head and the outlines";
            const run_result converted = run_mivo({names[i]}, dir.path);
            EXPECT_EQ(converted.status, 0) << converted.out;
            const std::string zen = dir.path + "/" + fs::path(names[i]).stem().string() + ".zen";
            expect_btron_file(read_file(zen), {0x2121, 0x747E, 94, 257, family_name_chars(families[i])});
        }
    }
}

TEST(Collections, OneMemberByIndexAndName) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/set.ttc", three_members(2)));
    const run_result run = run_prep({"set.ttc", "-i", "1", "-o", "one.ttf"}, dir.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("* wrote \"one.ttf\""), std::string::npos);
    EXPECT_EQ(run.out.find("* font 0"), std::string::npos);
    expect_valid_copy(read_file(dir.path + "/one.ttf"));
    EXPECT_FALSE(fs::exists(dir.path + "/set-0-bt.ttf"));

    const run_result kept = run_prep({"set.ttc", "-i", "2", "--keep-outlines"}, dir.path);
    EXPECT_EQ(kept.status, 0);
    EXPECT_TRUE(fs::exists(dir.path + "/set-2-bt.otf"));
    // Without --keep-outlines its CFF must become TrueType outlines, which
    // FreeType cannot read from these bytes: refused, nothing written.
    const run_result refused = run_prep({"set.ttc", "-i", "2"}, dir.path);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("# FreeType cannot read the CFF outlines; --keep-outlines copies the font with its CFF "
                               "outlines\n"),
              std::string::npos)
        << refused.out;
    EXPECT_FALSE(fs::exists(dir.path + "/set-2-bt.ttf"));
    const run_result listed = run_prep({"set.ttc", "-l"}, dir.path);
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("* font 1\nfamily\t\t: One\nstyle\t\t: \noutlines\t: TrueType (glyf)\n"
                              "cmap\t\t: (0,3) format 4, "),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("* font 2\nfamily\t\t: Zero\nstyle\t\t: \noutlines\t: CFF\n"), std::string::npos);
}

TEST(Copies, FaultsOfTheOriginalAreWrittenRight) {
    // Wrong checksums and binary search fields, unsorted names, a table
    // overlapping another, a last table without its padding.
    byte_vector font = full_font(unicode_cmap(), {windows_family("Late"), {1, 0, 0, 1, "Fixture"}}, {}, 37);
    // Directory entries start at byte 12 and take 16 bytes each, with the checksum 4 bytes in. XOR
    // with a nonzero value is certain to change the byte, whatever the checksum was.
    for (std::size_t i = 0; i < 4; ++i) font[12 + 16 * i + 4] ^= 0x5A;
    // Byte 7 is the low byte of searchRange, the first of the binary search fields.
    font[7] ^= 1;
    font.resize(font.size() - 3);  // glyf is last: 37 bytes, padding cut
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", font));
    const run_result run = run_prep({"f.ttf"}, dir.path);
    // The report names the re-filed record and the sorted names but says nothing of checksums,
    // search fields or padding, which the copy puts right silently.
    EXPECT_EQ(run.out, "* \"f.ttf\"\n* re-filed record (0,3) format 4 under (3,1)\n* sorted the name records\n"
                       "* wrote \"f-bt.ttf\"\n");
    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    const sfnt_directory copied = expect_valid_copy(copy);
    EXPECT_EQ(expect_tables_kept(font, 0, copy), 2u);
    const byte_vector name = table_of(copy, copied, "name");
    // The name table has a 6-byte header, and a record opens with its 16-bit platform, so byte 7
    // is the low byte of the first record's platform.
    EXPECT_EQ(name[6 + 1], 1) << "the Macintosh record comes first";
    EXPECT_EQ(name.size(), table_of(font, read_directory(font), "name").size()) << "the strings are unchanged";
    const run_result converted = run_mivo({"f-bt.ttf"}, dir.path);
    EXPECT_EQ(converted.status, 0);
    expect_btron_file(read_file(dir.path + "/f-bt.zen"), {0x2121, 0x747E, 94, 257, family_name_chars("Fixture")});
}

TEST(Copies, TablesThatOverlapAreCopiedAsTheyStand) {
    byte_vector font = full_font(unicode_cmap(), {}, {{"post", byte_vector(32, 5)}});
    // The table's offset stands 8 bytes into its 16-byte entry. The indexes 3 and 4 rest on the
    // order in which full_font lists its tables, with the extra table after glyf.
    const std::size_t glyf_entry = 12 + 16 * 3, post_entry = 12 + 16 * 4;
    std::copy_n(font.begin() + glyf_entry + 8, 4, font.begin() + post_entry + 8);  // post starts where glyf does
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", font));
    ASSERT_EQ(run_prep({"f.ttf"}, dir.path).status, 0);
    const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
    expect_valid_copy(copy);
    // The three are head, glyf and post. With its entry moved, post holds the first 32 bytes found
    // at glyf, no longer its own run of fives, and the copy must keep those.
    EXPECT_EQ(expect_tables_kept(font, 0, copy), 3u);
}

TEST(Copies, FamilyNameIsAddedOnlyFromPrintableEnglish) {
    // Language 0x409 is US English and 0x411 Japanese; Windows names are UTF-16 with the high byte
    // first. An empty line means that prep reports nothing on the names, as when a Macintosh name
    // is there already and wins over the Windows one.
    struct {
        const char* what;
        std::vector<name_entry> names;
        std::string line;
        std::string family;
    } cases[] = {
        {"english_ascii", {windows_family("Noto Sans CJK JP"), {3, 1, 0x411, 1, std::string("\x30\xce", 2)}},
         "* added the Macintosh family name \"Noto Sans CJK JP\"\n", "Noto Sans CJK JP"},
        {"english_not_ascii", {{3, 1, 0x409, 1, std::string("\x30\xce\x30\xc8", 4)}},
         "* no printable English family name: the BTRON family name will be empty\n", ""},
        {"only_japanese", {{3, 1, 0x411, 1, std::string("\x30\xce", 2)}},
         "* no printable English family name: the BTRON family name will be empty\n", ""},
        {"macintosh_present", {{1, 0, 0, 1, "Mac"}, windows_family("Win")}, "", "Mac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(unicode_cmap(), c.names)));
        const run_result run = run_prep({"f.ttf"}, dir.path);
        EXPECT_EQ(run.out, "* \"f.ttf\"\n* re-filed record (0,3) format 4 under (3,1)\n" + c.line +
                               "* wrote \"f-bt.ttf\"\n");
        const byte_vector copy = read_file(dir.path + "/f-bt.ttf");
        expect_valid_copy(copy);
        ASSERT_EQ(run_mivo({"f-bt.ttf"}, dir.path).status, 0);
        // The header must agree with the report: an empty family where prep warned of one, and
        // otherwise the Macintosh name.
        expect_btron_file(read_file(dir.path + "/f-bt.zen"), {0x2121, 0x747E, 94, 257, family_name_chars(c.family)});
    }
}

TEST(Copies, FailedWritesLeaveNothingAndKeepTheOldFile) {
    const temp_dir dir;
    // With 5000 bytes of glyf the copy is larger than the highest limit below, so the write fails
    // in all three rounds.
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(unicode_cmap(), {}, {}, 5000)));
    const byte_vector old(100, 0xEE);
    ASSERT_TRUE(write_file(dir.path + "/f-bt.ttf", old));
    // The limits stop the write at its first byte, early on, and well inside the copy.
    for (const std::uint64_t limit : {1, 100, 4000}) {
        const run_result run = run_prep({"f.ttf"}, dir.path, limit);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("# \"f-bt.ttf\": file write error: File too large\n"), std::string::npos) << run.out;
        // The old file must survive whole, so the new bytes cannot have gone straight into it.
        EXPECT_EQ(read_file(dir.path + "/f-bt.ttf"), old);
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(dir.path)) entries += e.is_regular_file();
        // The two are the font and the old copy. The rounds share the directory, so a file left by
        // one would be counted in the next as well.
        EXPECT_EQ(entries, 2u) << "no temporary file is left";
    }
}

TEST(Copies, ACopyNeverReplacesTheFontBeingRead) {
    const temp_dir dir;
    const byte_vector font = full_font(unicode_cmap(), {});
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", font));
    // A hard link is the same file under an unrelated name, so comparing paths would not reveal
    // it.
    fs::create_hard_link(dir.path + "/f.ttf", dir.path + "/hard.ttf");
    // The link bears the default name of the copy, so the run without -o meets the font through
    // it.
    fs::create_symlink("f.ttf", dir.path + "/f-bt.ttf");
    for (const auto& args : {std::vector<std::string>{"f.ttf", "-o", "f.ttf"}, {"f.ttf", "-o", "hard.ttf"}, {"f.ttf"}}) {
        const run_result run = run_prep(args, dir.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("would replace the font being read\n"), std::string::npos) << run.out;
        // The bytes are checked after each attempt, since an error message alone would not show
        // that the font was left untouched.
        EXPECT_EQ(read_file(dir.path + "/f.ttf"), font);
    }
}

}  // namespace
}  // namespace mivo::test
