// The program around the copy: command lines, refusals, collections,
// names of copies, the family name, what a copy writes right, and writes
// that fail or would replace the font.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "mivo_version.h"
#include "prep/copy_check.h"
#include "support/btron_cells.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

byte_vector unicode_cmap() { return cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})}); }
// The sound font that several refusal cases start from and damage in one place.
byte_vector good_font() { return full_font(unicode_cmap(), {{1, 0, 0, 1, "Fixture"}}); }

std::vector<std::string> folder(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // A directory iterator gives names in no set order; sorted, they can be compared with a list.
    std::sort(names.begin(), names.end());
    return names;
}

struct refusal_case {
    // Also the name of the test instance, so it must be unique and made of letters, digits and
    // underscores.
    const char* what;
    byte_vector font;
    std::vector<std::string> options;
    int status;
    std::string message;  // the last line printed
};

std::vector<refusal_case> refusal_cases() {
    std::vector<refusal_case> cases;
    cases.push_back({"not_a_font", byte_vector(100, 'x'), {}, 1, "# not a font file\n"});
    cases.push_back({"empty_file", {}, {}, 1, "# not a font file\n"});
    cases.push_back({"no_head", sfnt({{"cmap", unicode_cmap()}, {"name", name_table({})}}), {}, 1,
                     "# no head table\n"});
    cases.push_back({"no_name", sfnt({{"cmap", unicode_cmap()}, {"head", head_table()}}), {}, 1,
                     "# no name table\n"});
    // Twenty bytes end before the table's fixed fields do, so the table is present but cannot be
    // used.
    cases.push_back({"short_head", sfnt({{"cmap", unicode_cmap()}, {"head", byte_vector(20)}, {"name", name_table({})}}),
                     {}, 1, "# damaged head table\n"});
    cases.push_back({"symbol_font", full_font(cmap_table({{3, 0, 0}}, {cmap_format4({{0xF020, 0xF07E, 1}, {0xFFFF, 0xFFFF, 1}})}), {}),
                     {}, 1, "# no Unicode cmap subtable\n"});
    cases.push_back({"no_cmap", sfnt({{"head", head_table()}, {"name", name_table({})}}), {}, 1,
                     "# no Unicode cmap subtable\n"});
    byte_vector past = good_font();
    // Entry 3 starts at byte 12 + 48 = 60 and its length field 12 bytes further on, at 72. This
    // counts on glyf being the fourth table of good_font.
    set_be32(past, 12 + 16 * 3 + 12, 0x10000);  // glyf's length
    cases.push_back({"table_past_the_end", past, {}, 1, "# table glyf past the end of the file\n"});
    byte_vector no_tables = good_font();
    // Bytes 4 and 5 hold the number of tables.
    no_tables[4] = no_tables[5] = 0;
    cases.push_back({"no_tables", no_tables, {}, 1, "# damaged offset table\n"});
    byte_vector cut = good_font();
    // Forty bytes keep the offset table and the first entry, which ends at byte 28, and cut the
    // second entry after 12 of its 16 bytes.
    cut.resize(40);
    cases.push_back({"directory_cut", cut, {}, 1, "# damaged offset table\n"});
    // A single font counts as a collection of one, so 0 is the only index it has.
    cases.push_back({"member_out_of_range", good_font(), {"-i", "1"}, 1, "# no font 1: the file holds 1\n"});
    byte_vector members = collection({{"head", head_table()}, {"name", name_table({})}, {"cmap", unicode_cmap()}},
                                     {{{0, 1, 2}}});
    // Bytes 12 to 15 hold the offset of the first member. Two bytes before the end there is no
    // room for an offset table.
    set_be32(members, 12, static_cast<std::uint32_t>(members.size() - 2));
    cases.push_back({"collection_entry_past_the_end", members, {}, 1,
                     "# collection entry past the end of the file\n"});
    byte_vector huge = members;
    // Bytes 8 to 11 hold the number of fonts. The list this count calls for would end past 8 GB,
    // which also takes the arithmetic beyond 32 bits.
    set_be32(huge, 8, 0x7FFFFFFF);
    cases.push_back({"collection_count_past_the_end", huge, {}, 1, "# collection entry past the end of the file\n"});
    std::vector<group_entry> scattered;
    // Every second code from 0x100 to 0xEFFE makes 30592 codes without a neighbour. At 8 bytes for
    // a segment each, that is 244736 bytes, far over the 65535 a format 4 length can state.
    for (std::uint32_t u = 0x100; u < 0xF000; u += 2) scattered.push_back({u, u, (u * 7) % 60000 + 1});
    cases.push_back({"format4_would_overflow", full_font(cmap_table({{3, 10, 0}}, {cmap_format12(scattered)}), {}),
                     {}, 1, "# the BMP mapping does not fit a format 4 subtable\n"});
    return cases;
}

// gtest finds this by the type of its argument and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.what; }

class Refusals : public testing::TestWithParam<refusal_case> {};

// Runs mivo-prep on the case's font, alone in a fresh folder, and checks the status, the first and
// last lines printed, and that the folder still holds nothing but the font.
TEST_P(Refusals, SayWhyAndWriteNothing) {
    const refusal_case& c = GetParam();
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", c.font));
    std::vector<std::string> args{"f.ttf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result run = run_prep(args, dir.path);
    EXPECT_EQ(run.status, c.status);
    // Must stop the test: with less output than the message, the subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(run.out.size(), c.message.size());
    EXPECT_EQ(run.out.substr(run.out.size() - c.message.size()), c.message) << run.out;
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the font's line.
    EXPECT_EQ(run.out.rfind("* \"f.ttf\"\n", 0), 0u);
    EXPECT_EQ(folder(dir.path), std::vector<std::string>{"f.ttf"});
}

INSTANTIATE_TEST_SUITE_P(Fonts, Refusals, testing::ValuesIn(refusal_cases()),
                         [](const testing::TestParamInfo<refusal_case>& info) { return info.param.what; });

TEST(CommandLine, WrongOnesGiveTheUsageAndStatus2) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", good_font()));
    // Two members, so that -o without -i asks for two copies under one name.
    ASSERT_TRUE(write_file(dir.path + "/c.ttc", collection({{"head", head_table()}}, {{{0}}, {{0}}})));
    const std::vector<std::string> wrong[] = {
        {}, {"f.ttf", "-x"}, {"f.ttf", "-i"}, {"f.ttf", "-i", "one"}, {"f.ttf", "-i", "-1"},
        {"f.ttf", "-o"}, {"f.ttf", "-l", "-o", "x.ttf"}, {"f.ttf", "-i", "0", "-i", "0"}, {"--help", "f.ttf"},
        {"-l"}, {"f.ttf", "g.ttf", "-o", "x.ttf"},
    };
    for (const auto& args : wrong) {
        const run_result run = run_prep(args, dir.path);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "") << "the usage goes to standard error";
    }
    const run_result collection_out = run_prep({"c.ttc", "-o", "x.ttf"}, dir.path);
    EXPECT_EQ(collection_out.status, 2);
    // That c.ttc holds two fonts is known only from the file itself. The status is 2 as for the
    // wrong command lines above, but the message is looked for in the standard output.
    EXPECT_NE(collection_out.out.find("# -o names one copy"), std::string::npos);
    // Covers all the runs above at once: none of them may have left x.ttf or any other file.
    EXPECT_EQ(folder(dir.path), (std::vector<std::string>{"c.ttc", "f.ttf"}));

    EXPECT_EQ(run_prep({"--version"}, dir.path).out, std::string("mivo-prep ") + MIVO_VERSION + "\n");
    const run_result help = run_prep({"--help"}, dir.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: mivo-prep FONT... [-i N]"), std::string::npos);
    const run_result missing = run_prep({"missing.ttf"}, dir.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "* \"missing.ttf\"\n# file open error(read): No such file or directory\n");
    // g.ttf does not exist, yet the message must be about the number of fonts and not about a file
    // that cannot be opened.
    const run_result two_outputs = run_prep({"f.ttf", "g.ttf", "-o", "x.ttf"}, dir.path);
    EXPECT_EQ(two_outputs.err.rfind("mivo-prep: -o names one copy, and 2 fonts were given\nusage: ", 0), 0u)
        << two_outputs.err;
}

// -- ends the options: fonts named like options are copied, and options
// after it are file names too.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    const temp_dir dir;
    for (const char* name : {"-k.ttf", "--help", "-l", "-o"}) ASSERT_TRUE(write_file(dir.path + "/" + name, good_font()));
    const run_result r = run_prep({"-i", "0", "--", "-k.ttf", "--help", "-l", "-o"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folder(dir.path), (std::vector<std::string>{"--help", "--help-bt.ttf", "-k-bt.ttf", "-k.ttf", "-l",
                                                          "-l-bt.ttf", "-o", "-o-bt.ttf"}));
    const run_result listed = run_prep({"-l", "--", "-k.ttf"}, dir.path);
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.rfind("* \"-k.ttf\"\n", 0), 0u) << listed.out;
    const run_result named = run_prep({"-o", "-x.ttf", "--", "-k.ttf"}, dir.path);
    EXPECT_EQ(named.status, 0) << named.out;
    EXPECT_TRUE(fs::exists(dir.path + "/-x.ttf"));
    // Without it a name that begins with '-' is an option, as before.
    EXPECT_EQ(run_prep({"-k.ttf"}, dir.path).status, 2);
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{{"--"}, {"--", ""}}) {
        EXPECT_EQ(run_prep(wrong, dir.path).status, 2) << testing::PrintToString(wrong);
    }
}

// A copy never replaces a font the same run reads, before or after it is
// read, nor a copy the run wrote before: the second write fails, with
// its reason, and every font given keeps its bytes. Files are told apart
// by identity, so another name of one file is caught too.
TEST(CommandLine, NoCopyReplacesAFileOfTheSameRun) {
    const byte_vector x = good_font(), other = full_font(unicode_cmap(), {{1, 0, 0, 1, "Other"}});
    byte_vector copy_of_x;  // x.ttf's copy, made alone
    {
        const temp_dir alone;
        ASSERT_TRUE(write_file(alone.path + "/x.ttf", x));
        ASSERT_EQ(run_prep({"x.ttf"}, alone.path).status, 0);
        copy_of_x = read_file(alone.path + "/x-bt.ttf");
    }
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> lines;  // the refusals, in order
        std::vector<std::string> written;
        bool input_kept;  // x-bt.ttf, an input in some cases
    } cases[] = {
        {"a later input", {"x.ttf", "x-bt.ttf"},
         {"# \"x-bt.ttf\": output would replace another font of this run"}, {"x-bt-bt.ttf"}, true},
        {"an earlier input", {"x-bt.ttf", "x.ttf"},
         {"# \"x-bt.ttf\": output would replace another font of this run"}, {"x-bt-bt.ttf"}, true},
        {"an input through a link", {"x.ttf", "link.ttf"},
         {"# \"x-bt.ttf\": output would replace another font of this run"}, {"link-bt.ttf"}, true},
        {"one font twice", {"x.ttf", "x.ttf"},
         {"# \"x-bt.ttf\": output would replace a file this run wrote before"}, {"x-bt.ttf"}, false},
        {"two fonts, one copy name", {"x.ttf", "x.otf"},
         {"# \"x-bt.ttf\": output would replace a file this run wrote before"}, {"x-bt.ttf"}, false},
        {"one font by two names", {"x.ttf", "./x.ttf", "hard.ttf"},
         {"# \"./x-bt.ttf\": output would replace a file this run wrote before"}, {"x-bt.ttf", "hard-bt.ttf"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/x.ttf", x));
        ASSERT_TRUE(write_file(dir.path + "/x-bt.ttf", other));
        fs::create_hard_link(dir.path + "/x.ttf", dir.path + "/hard.ttf");
        fs::create_symlink("x-bt.ttf", dir.path + "/link.ttf");
        ASSERT_TRUE(write_file(dir.path + "/x.otf", other));
        const run_result r = run_prep(c.args, dir.path);
        std::vector<std::string> refusals;
        std::size_t at = 0;
        while ((at = r.out.find("\n# ", at)) != std::string::npos) {
            ++at;
            refusals.push_back(r.out.substr(at, r.out.find('\n', at) - at));
        }
        EXPECT_EQ(refusals, c.lines) << r.out;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read_file(dir.path + "/x.ttf"), x);
        // The first copy stays: x-bt.ttf is the input it was, or x.ttf's copy.
        EXPECT_EQ(read_file(dir.path + "/x-bt.ttf"), c.input_kept ? other : copy_of_x);
        for (const std::string& copy : c.written) EXPECT_TRUE(fs::exists(dir.path + "/" + copy)) << copy;
    }
}

// Several fonts: each is copied as if it were alone, in the order given,
// and a failure of one leaves the others to be copied.
TEST(CommandLine, SeveralFontsEachAsIfAlone) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/a.ttf", good_font()));
    ASSERT_TRUE(write_file(dir.path + "/bad.ttf", byte_vector(100, 'x')));
    ASSERT_TRUE(write_file(dir.path + "/c.ttc",
                           collection({{"head", head_table()}, {"name", name_table({})}, {"cmap", unicode_cmap()}},
                                      {{{0, 1, 2}}, {{0, 1, 2}}})));
    ASSERT_TRUE(write_file(dir.path + "/d.ttf", good_font()));
    const std::vector<std::string> fonts{"a.ttf", "bad.ttf", "c.ttc", "d.ttf"};
    // Removes whatever is not one of the four input fonts, so that one run's copies cannot pass
    // for those of the next.
    auto remove_copies = [&] {
        for (const auto& name : folder(dir.path)) {
            if (std::find(fonts.begin(), fonts.end(), name) == fonts.end()) fs::remove(dir.path + "/" + name);
        }
    };
    const struct {
        const char* what;
        std::vector<std::string> fonts;
        std::vector<std::string> options;
        // One failing font makes the status of the whole run 1. In "options apply to each", a.ttf
        // has no font 1, so it is refused while c.ttc still gives its copy.
        int status;
        std::vector<std::string> copies;
    } cases[] = {
        {"all copied", {"a.ttf", "c.ttc", "d.ttf"}, {}, 0, {"a-bt.ttf", "c-0-bt.ttf", "c-1-bt.ttf", "d-bt.ttf"}},
        {"one refused among them", {"a.ttf", "bad.ttf", "missing.ttf", "c.ttc", "d.ttf"}, {}, 1,
         {"a-bt.ttf", "c-0-bt.ttf", "c-1-bt.ttf", "d-bt.ttf"}},
        {"options apply to each", {"c.ttc", "a.ttf"}, {"-i", "1", "--windows-forms"}, 1, {"c-1-bt.ttf"}},
        {"listings", {"a.ttf", "c.ttc", "bad.ttf"}, {"-l"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the fonts print when run one by one, joined in order, is the output expected of the
        // run with all of them.
        std::string alone_out;
        for (const std::string& font : c.fonts) {
            std::vector<std::string> args{font};
            args.insert(args.end(), c.options.begin(), c.options.end());
            alone_out += run_prep(args, dir.path).out;
        }
        // The runs above wrote the same copies. Left in place, they would satisfy the folder check
        // even if the joint run wrote none.
        remove_copies();
        std::vector<std::string> args = c.fonts;
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result together = run_prep(args, dir.path);
        EXPECT_EQ(together.out, alone_out);
        EXPECT_EQ(together.status, c.status);
        EXPECT_EQ(together.err, "");
        // The folder must hold the copies and the inputs and nothing else; sorted, because
        // folder() returns its names sorted.
        std::vector<std::string> expected = c.copies;
        expected.insert(expected.end(), fonts.begin(), fonts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder(dir.path), expected);
        remove_copies();
    }
}

}  // namespace
}  // namespace mivo::test
