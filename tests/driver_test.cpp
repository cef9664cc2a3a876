// The mivo executable end to end: command line, messages, exit status,
// output files and their names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_mivo.h"
#include "support/sfnt_builder.h"

namespace mivo::test {
namespace {

// Compared whole with standard output, so a change of a single space or tab fails the test.
const char usage_text[] =
    "mivo.exe - TrueType font to BTRON font converter\n"
    "version 0.018 - builds BTRON code maps from TrueType cmap tables\n\n"
    "usage: mivo [TTF file] [option]\n"
    "option:\t-d\tdisplay informations of the font\n"
    "\t-gb\tsimplified Chinese character(cmap format 4, unicode-gb2312)\n"
    "\t-ksc\tKorean character(cmap format 4, unicode-ksc5601)\n";

// A Unicode font: ASCII 'A' and U+4E00 under (3, 1).
byte_vector unicode_font(const std::string& family = "Kiri 2") {
    // 'A' is glyph 36 and U+4E00 glyph 77, each listed in the segment's own glyph array with a
    // delta of 0; OutputFilesAndHeaders looks for these two numbers. The closing segment has delta
    // 1, which takes FFFF to glyph 0.
    return simple_font({{3, 1, 0}},
                       {cmap_format4({{0x41, 0x41, 0, {36}}, {0x4E00, 0x4E00, 0, {77}}, {0xFFFF, 0xFFFF, 1, {}}})},
                       family);
}

// 'A' is the one code with a glyph; the braces set the other 255 entries to 0, the missing glyph.
byte_vector format0_font() {
    std::array<std::uint8_t, 256> glyphs{};
    glyphs[0x41] = 36;
    return simple_font({{1, 0, 0}}, {cmap_format0(glyphs)});
}

// For the test's own file access, which does not happen in the folder that mivo runs in.
std::string in(const temp_dir& dir, const std::string& name) { return dir.path + "/" + name; }

bool exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(Driver, UsageForWrongArgumentCounts) {
    // The empty list is no argument at all and the other is one too many. Both print the usage on
    // standard output.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"a.ttf", "-d", "x"}}) {
        const run_result r = run_mivo(args);
        EXPECT_EQ(r.out, usage_text);
        EXPECT_EQ(r.status, 255);
    }
}

TEST(Driver, FailuresBeforeConversion) {
    temp_dir dir;
    // Holds the closing segment alone: a well-formed subtable that maps no character, so the
    // failures below come from elsewhere in the font.
    const byte_vector good_cmap = cmap_table({{3, 1, 0}}, {cmap_format4({{0xFFFF, 0xFFFF, 1, {}}})});
    const byte_vector good_name = name_table({{1, 0, 0, 1, "F"}});
    byte_vector no_tables = sfnt({{"name", good_name}});
    // The count is big-endian at bytes 4 and 5, after the four-byte version. The name table and
    // its directory entry remain in the file; the count alone causes the refusal.
    no_tables[4] = no_tables[5] = 0;  // numTables 0
    const struct {
        const char* what;
        byte_vector font;
        const char* message;
    } cases[] = {
        {"short file", {0, 1, 0, 0, 0}, "# cannot read TrueType header\n"},
        {"numTables 0", no_tables, "# cannot read TrueType header\n"},
        {"no name table", sfnt({{"cmap", good_cmap}}), "# cannot read name table\n"},
        {"tag compared exactly", sfnt({{"NAME", good_name}, {"cmap", good_cmap}}), "# cannot read name table\n"},
        {"name of length 0", sfnt({{"name", {}}, {"cmap", good_cmap}}), "# cannot read name table\n"},
        {"no cmap table", sfnt({{"name", good_name}}), "# cannot read cmap table\n"},
        {"cmap beyond the file", sfnt({{"name", good_name}, {"cmap", good_cmap, 0, 0x7FFFFFF0}}),
         "# cannot read cmap table\n"},
        {"no usable subtable", sfnt({{"name", good_name}, {"cmap", cmap_table({{3, 1, 0}}, {cmap_subtable_raw(6, {0, 0, 0, 0})})}}),
         "# bad cmap table\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file(in(dir, "f.ttf"), c.font));
        // The empty string stands for a run without an option.
        for (const char* option : {"", "-d"}) {
            std::vector<std::string> args{"f.ttf"};
            // Skipped for the empty string, which would otherwise reach mivo as a second, empty
            // argument.
            if (*option) args.push_back(option);
            const run_result r = run_mivo(args, dir.path);
            // A missing table stops the listing and the conversion alike. A cmap without a usable
            // subtable stops the conversion only, so with -d that case is skipped.
            const bool listing_fails = std::string(c.message) != "# bad cmap table\n";
            if (*option && !listing_fails) continue;
            // The path line comes first even when nothing of the font could be read.
            EXPECT_EQ(r.out, std::string("* \"f.ttf\"\n") + c.message) << c.what << " " << option;
            EXPECT_EQ(r.status, 255) << c.what;
        }
        EXPECT_FALSE(exists(in(dir, "f.zen"))) << c.what;
    }
}

TEST(Driver, OpenFailures) {
    temp_dir dir;
    // A single argument is the font path even if it looks like an option.
    const run_result missing = run_mivo({"-d"}, dir.path);
    EXPECT_EQ(missing.out, "* \"-d\"\n# file open error(read)\n");
    EXPECT_EQ(missing.status, 255);
    // A folder can be opened, and it is reading the header that fails, hence a different message
    // from the one for a missing file.
    const run_result folder = run_mivo({dir.path});
    EXPECT_EQ(folder.out, "* \"" + dir.path + "\"\n# cannot read TrueType header\n");
    EXPECT_EQ(folder.status, 255);
}

// The same two cmap tables in both orders: bad first must fail although a good one follows, and
// good first must convert. Either order alone would not rule out a search for the best table or
// the last.
TEST(Driver, DuplicateTagsTakeTheFirstEntry) {
    temp_dir dir;
    const byte_vector bad_cmap = cmap_table({{3, 1, 0}}, {cmap_subtable_raw(6, {0, 0, 0, 0})});
    const byte_vector good_cmap = cmap_table({{1, 0, 0}}, {cmap_format0({})});
    const byte_vector name = name_table({{1, 0, 0, 1, "F"}});
    ASSERT_TRUE(write_file(in(dir, "a.ttf"), sfnt({{"name", name}, {"cmap", bad_cmap}, {"cmap", good_cmap}})));
    EXPECT_EQ(run_mivo({"a.ttf"}, dir.path).out, "* \"a.ttf\"\n# bad cmap table\n");
    ASSERT_TRUE(write_file(in(dir, "b.ttf"), sfnt({{"name", name}, {"cmap", good_cmap}, {"cmap", bad_cmap}})));
    EXPECT_EQ(run_mivo({"b.ttf"}, dir.path).out, "* \"b.ttf\"\n* cmap format 0\n");
}

TEST(Driver, ModesAndSubtableChoice) {
    temp_dir dir;
    // The third number of a record is the index of its subtable. The second record, (3, 1), would
    // be accepted on its own, but mivo judges the first format 4 record and stops there.
    const byte_vector platform0_first =
        simple_font({{0, 3, 0}, {3, 1, 1}}, {cmap_format4({{0xFFFF, 0xFFFF, 1, {}}}), cmap_format4({{0xFFFF, 0xFFFF, 1, {}}})});
    const byte_vector symbol = simple_font({{3, 0, 0}}, {cmap_format4({{0xFFFF, 0xFFFF, 1, {}}})});
    // The format 0 record comes first and could be converted, yet mivo prefers format 4, refuses
    // its (0, 3) and does not go back.
    const byte_vector format4_before_format0 =
        simple_font({{1, 0, 0}, {0, 3, 1}}, {cmap_format0({}), cmap_format4({{0xFFFF, 0xFFFF, 1, {}}})});
    const struct {
        const char* what;
        byte_vector font;
        std::vector<std::string> options;
        // Holds the mode line, if any, ahead of the format line, in the order they are printed.
        std::string lines;  // after the path line
        int status;
        bool zen;
        // True for a default conversion alone: -gb and -ksc write no .han, and a refusal writes
        // neither file.
        bool han;
    } cases[] = {
        {"default", unicode_font(), {}, "* cmap format 4\n", 0, true, true},
        {"unknown option", unicode_font(), {"-x"}, "* cmap format 4\n", 0, true, true},
        {"options are case sensitive", unicode_font(), {"-GB"}, "* cmap format 4\n", 0, true, true},
        {"gb", unicode_font(), {"-gb"}, "* GB2312 mode\n* cmap format 4\n", 0, true, false},
        {"ksc", unicode_font(), {"-ksc"}, "* KSC5601 mode\n* cmap format 4\n", 0, true, false},
        {"format 0 under any platform, gb", format0_font(), {"-gb"}, "* GB2312 mode\n* cmap format 0\n", 0, true, false},
        {"platform 0 first refuses",
         platform0_first,
         {},
         "* cmap format 4\n# cannot convert this TTF file (PlatformId: 0, PlatformSpecificId: 3)\n",
         255, false, false},
        {"symbol encoding refused",
         symbol,
         {"-ksc"},
         "* KSC5601 mode\n* cmap format 4\n# cannot convert this TTF file (PlatformId: 3, PlatformSpecificId: 0)\n",
         255, false, false},
        {"a refused format 4 is not passed over for format 0",
         format4_before_format0,
         {},
         "* cmap format 4\n# cannot convert this TTF file (PlatformId: 0, PlatformSpecificId: 3)\n",
         255, false, false},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so an output of the case before would pass for one of
        // this case.
        std::filesystem::remove(in(dir, "font.zen"));
        std::filesystem::remove(in(dir, "font.han"));
        ASSERT_TRUE(write_file(in(dir, "font.ttf"), c.font));
        std::vector<std::string> args{"font.ttf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result r = run_mivo(args, dir.path);
        EXPECT_EQ(r.out, "* \"font.ttf\"\n" + c.lines) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(exists(in(dir, "font.zen")), c.zen) << c.what;
        EXPECT_EQ(exists(in(dir, "font.han")), c.han) << c.what;
    }
}

TEST(Driver, OutputFilesAndHeaders) {
    temp_dir dir;
    ASSERT_TRUE(write_file(in(dir, "font.ttf"), unicode_font()));
    ASSERT_EQ(run_mivo({"font.ttf"}, dir.path).status, 0);
    const byte_vector zen = read_file(in(dir, "font.zen")), han = read_file(in(dir, "font.han"));
    // 128 bytes of header, 12 of block head, then two bytes for each code cell. Codes 0x2121 to
    // 0x747E span 84 rows of 94 cells, 7896 in all, and 140 + 2 * 7896 = 15932.
    ASSERT_EQ(zen.size(), 15932u);
    // Codes 0x2121 to 0x257A span 5 rows of 90 cells: 140 + 2 * 450 = 1040.
    ASSERT_EQ(han.size(), 1040u);
    const byte_vector first16{0x21, 0, 0xC6, 0x60, 0, 0, 0, 0, 0, 0, 0x40, 0x4C, 0x2B, 0x44, 0x4E, 0x42};
    EXPECT_EQ(byte_vector(zen.begin(), zen.begin() + 16), first16);
    // Family name "Kiri 2", one JIS X 0208 character per byte.
    const byte_vector family{0x4B, 0x23, 0x69, 0x23, 0x72, 0x23, 0x69, 0x23, 0x21, 0x21, 0x32, 0x23};
    EXPECT_EQ(byte_vector(zen.begin() + 60, zen.begin() + 72), family);
    // The name field is 40 bytes, 60 to 99. Eight or fewer characters leave a tail that must be
    // zero: here 12 bytes are used and 28 remain.
    EXPECT_EQ(byte_vector(zen.begin() + 72, zen.begin() + 100), byte_vector(28, 0));
    // The headers differ only in last_code and width_kind.
    EXPECT_EQ(byte_vector(zen.begin(), zen.begin() + 102), byte_vector(han.begin(), han.begin() + 102));
    EXPECT_EQ(byte_vector(zen.begin() + 100, zen.begin() + 128),
              (byte_vector{0x21, 0x21, 0x7E, 0x74, 0x01, 0x01, 0, 0, 0, 0, 0x03, 0x01, 0, 0, 0, 0,
                           0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    // The last code, 0x257A, low byte first, and then the width kind, 2 here and 1 in the .zen.
    EXPECT_EQ(byte_vector(han.begin() + 102, han.begin() + 106), (byte_vector{0x7A, 0x25, 0x02, 0x01}));
    // Block: head, then U+4E00 (0x306C, cell 1485) and 'A' (half-width cell 212).
    EXPECT_EQ(byte_vector(zen.begin() + 128, zen.begin() + 140), (byte_vector{0, 1, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0}));
    // Row 0x30 - 0x21 = 15 and column 0x6C - 0x21 = 75 give cell 15 * 94 + 75 = 1485.
    EXPECT_EQ(zen[140 + 2 * 1485], 77);
    // 'A' is 0x2341: row 2, column 32, and with 90 cells to a row 2 * 90 + 32 = 212.
    EXPECT_EQ(han[140 + 2 * 212], 36);

    // The sizes follow from the codes in the same way, with low bytes 80 to FD making rows of 126
    // cells: -gb has 65 rows, 140 + 2 * 8190 = 16520, and -ksc has 70 rows, 140 + 2 * 8820 =
    // 17780.
    for (const auto& [option, size, first, last] :
         {std::tuple{"-gb", 16520u, 0x2180, 0x61FD}, std::tuple{"-ksc", 17780u, 0xB780, 0xFCFD}}) {
        ASSERT_EQ(run_mivo({"font.ttf", option}, dir.path).status, 0);
        const byte_vector z = read_file(in(dir, "font.zen"));
        ASSERT_EQ(z.size(), size) << option;
        EXPECT_EQ(z[100] | z[101] << 8, first);
        EXPECT_EQ(z[102] | z[103] << 8, last);
    }
}

TEST(Driver, FamilyNames) {
    temp_dir dir;
    const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes: 20 are used
    // The name comes from the platform 1 entry, even when a Windows entry stands before it;
    // without one the field stays zero and the conversion still succeeds. A byte without a
    // counterpart leaves its two bytes zero and keeps its place, so in the third case 'B' lands at
    // bytes 4 and 5, not 2 and 3. "A\x80" and "B" are separate literals because the B would
    // otherwise be read as a hex digit of the escape.
    const struct {
        const char* what;
        std::vector<name_entry> names;
        byte_vector expected;  // bytes 60..99
    } cases[] = {
        {"windows only", {{3, 1, 0x409, 1, std::string("\0K", 2)}}, byte_vector(40, 0)},
        {"empty", {{1, 0, 0, 1, ""}}, byte_vector(40, 0)},
        {"byte without counterpart", {{3, 1, 0x409, 1, "X"}, {1, 0, 0, 1, "A\x80" "B"}},
         [] { byte_vector b(40, 0); b[0] = 0x41, b[1] = 0x23, b[4] = 0x42, b[5] = 0x23; return b; }()},
        {"long name fills the field", {{1, 0, 0, 1, long_name}},
         [&] { byte_vector b; for (int i = 0; i < 20; ++i) b.push_back(static_cast<std::uint8_t>(long_name[i])), b.push_back(0x23); return b; }()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file(in(dir, "n.ttf"), sfnt({{"cmap", cmap_table({{1, 0, 0}}, {cmap_format0({})})},
                                                       {"name", name_table(c.names)}})));
        ASSERT_EQ(run_mivo({"n.ttf"}, dir.path).status, 0) << c.what;
        const byte_vector zen = read_file(in(dir, "n.zen"));
        ASSERT_EQ(zen.size(), 15932u);
        EXPECT_EQ(byte_vector(zen.begin() + 60, zen.begin() + 100), c.expected) << c.what;
    }
}

TEST(Driver, OutputNames) {
    temp_dir dir;
    // mivo runs in work, one level down, so that the path ../font still lies inside the temporary
    // folder.
    std::filesystem::create_directories(in(dir, "work/dir.x"));
    const byte_vector font = format0_font();
    // The name is cut at the last '.' of the whole path, unless that is its first character. So
    // .ttf is kept and gives .ttf.han, dir.x/font gives dir.han, and ../font is cut after its
    // first dot, giving the base "." and the file ..han in work.
    const struct {
        std::string path;  // from dir/work
        std::string base;
    } cases[] = {
        {"font.ttf", "font"}, {"font", "font"},       {"a.b.ttf", "a.b"},       {".ttf", ".ttf"},
        {"font.", "font"},    {"dir.x/font", "dir"}, {"../font", "."},
        {std::string(200, 'n') + ".ttf", std::string(200, 'n')},  // longer than any fixed buffer
    };
    for (const auto& c : cases) {
        const std::string font_path = in(dir, "work/" + c.path);
        ASSERT_TRUE(write_file(font_path, font)) << c.path;
        const run_result r = run_mivo({c.path}, in(dir, "work"));
        EXPECT_EQ(r.status, 0) << c.path;
        for (const char* suffix : {".han", ".zen"}) {
            const std::string out = in(dir, "work/" + c.base + suffix);
            EXPECT_TRUE(exists(out)) << c.path << " -> " << c.base << suffix;
            // font.ttf, font and font. share the base font, so outputs left here would satisfy the
            // next case.
            std::filesystem::remove(out);
        }
        std::filesystem::remove(font_path);
    }
}

TEST(Driver, FailedOutputsAreReportedAndRunGoesOn) {
    temp_dir dir;
    ASSERT_TRUE(write_file(in(dir, "font.ttf"), unicode_font()));
    // A folder cannot be replaced by an output file, so the .han fails while the .zen can still be
    // written.
    std::filesystem::create_directory(in(dir, "font.han"));
    const run_result r = run_mivo({"font.ttf"}, dir.path);
    EXPECT_EQ(r.out, "* \"font.ttf\"\n* cmap format 4\n# \"font.han\": file open error(write)\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(read_file(in(dir, "font.zen")).size(), 15932u);
    // Nothing is left behind under a temporary name.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    // font.ttf, the folder font.han and font.zen.
    EXPECT_EQ(entries, 3u);
}

// Writes that fail for real: a file-size limit below the size of an
// output file makes its write fail part way.
TEST(Driver, WritesCutShortByAFileSizeLimit) {
    // An earlier output that a failed run must leave as it was; its size and its bytes differ from
    // those of a new one.
    const byte_vector old_zen(20000, 7);
    // The limits sit around the real sizes: 2000 lets the .han of 1040 bytes through and stops the
    // .zen of 15932, 600 stops both, and 16519 is one byte short of the 16520 that -gb writes.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::uint64_t limit;
        bool han_fails;
        const char* out;
    } cases[] = {
        {".zen cut short", {"font.ttf"}, 2000, false,
         "* \"font.ttf\"\n* cmap format 4\n# \"font.zen\": file write error\n"},
        {"both cut short", {"font.ttf"}, 600, true,
         "* \"font.ttf\"\n* cmap format 4\n# \"font.han\": file write error\n# \"font.zen\": file write error\n"},
        {"-gb cut short", {"font.ttf", "-gb"}, 16519, false,
         "* \"font.ttf\"\n* GB2312 mode\n* cmap format 4\n# \"font.zen\": file write error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        ASSERT_TRUE(write_file(in(dir, "font.ttf"), unicode_font()));
        ASSERT_TRUE(write_file(in(dir, "font.zen"), old_zen));  // larger than the limit, written before it
        const run_result r = run_mivo_with_file_limit(c.args, dir.path, c.limit);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 255);
        // The new content must not reach the old file before it is complete.
        EXPECT_EQ(read_file(in(dir, "font.zen")), old_zen);
        // One argument means no option, and only the default mode writes a .han.
        const bool writes_han = c.args.size() == 1;
        EXPECT_EQ(exists(in(dir, "font.han")), writes_han && !c.han_fails);
        if (writes_han && !c.han_fails) {
            EXPECT_EQ(read_file(in(dir, "font.han")).size(), 1040u);
        }
        // No partial file under a temporary name.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
        // font.ttf and the old font.zen, plus font.han where it succeeded.
        EXPECT_EQ(entries, writes_han && !c.han_fails ? 3u : 2u);
    }
}

// Root writes into any folder: as root, mivo runs as nobody here.
TEST(Driver, UnwritableFolder) {
    temp_dir dir;
    ASSERT_TRUE(write_file(in(dir, "font.ttf"), unicode_font()));
    ::chmod(in(dir, "font.ttf").c_str(), 0644);
    ::chmod(dir.path.c_str(), 0555);
    const run_result r = run_mivo_unprivileged({"font.ttf", "-ksc"}, dir.path);
    ::chmod(dir.path.c_str(), 0755);
    // The message is the one for opening, not for writing: the file cannot even be created in a
    // folder without write permission.
    EXPECT_EQ(r.out, "* \"font.ttf\"\n* KSC5601 mode\n* cmap format 4\n# \"font.zen\": file open error(write)\n");
    EXPECT_EQ(r.status, 255);
}

TEST(Driver, NeverReplacesTheFontBeingRead) {
    temp_dir dir;
    const byte_vector font = unicode_font();
    // The font itself named font.han, and through a hard and a symbolic link.
    ASSERT_TRUE(write_file(in(dir, "font.han"), font));
    // Both hard links are the same file as font.han under unrelated names, so comparing paths
    // would not reveal that hard.zen is the font being read.
    ASSERT_EQ(::link(in(dir, "font.han").c_str(), in(dir, "hard.ttf").c_str()), 0);
    ASSERT_EQ(::link(in(dir, "font.han").c_str(), in(dir, "hard.zen").c_str()), 0);
    ASSERT_EQ(::symlink("font.han", in(dir, "soft.ttf").c_str()), 0);
    // Here input and output are two symbolic links that meet in font.han.
    ASSERT_EQ(::symlink("font.han", in(dir, "soft.han").c_str()), 0);
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"font.han", "# \"font.han\": output would replace the font being read\n"},
        {"hard.ttf", "# \"hard.zen\": output would replace the font being read\n"},
        {"soft.ttf", "# \"soft.han\": output would replace the font being read\n"},
    };
    // In each case one of the two outputs is the font itself. That one is refused and sets the
    // status to 255, and font.han must come through unchanged, as the next case reads it too.
    for (const auto& c : cases) {
        const run_result r = run_mivo({c.path}, dir.path);
        EXPECT_EQ(r.out, std::string("* \"") + c.path + "\"\n* cmap format 4\n" + c.message) << c.path;
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(read_file(in(dir, "font.han")), font) << c.path;
    }
    EXPECT_EQ(read_file(in(dir, "font.zen")).size(), 15932u);  // the other output was written
}

TEST(Driver, ReplacesAnExistingOutputWhole) {
    temp_dir dir;
    ASSERT_TRUE(write_file(in(dir, "font.ttf"), unicode_font()));
    // Longer than the new output, so writing over it in place would leave old bytes at the end and
    // a wrong size.
    ASSERT_TRUE(write_file(in(dir, "font.zen"), byte_vector(100000, 7)));
    ::chmod(in(dir, "font.zen").c_str(), 0640);
    ASSERT_EQ(run_mivo({"font.ttf"}, dir.path).status, 0);
    EXPECT_EQ(read_file(in(dir, "font.zen")).size(), 15932u);
    struct stat st {};
    ASSERT_EQ(::stat(in(dir, "font.zen").c_str(), &st), 0);
    // The existing file's permissions carry over to the new content; the mask drops the file type
    // bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace mivo::test
