// mivo's advice on standard error, beside its own lines: for each case,
// standard output and the status stay as mivo has always printed them,
// and standard error holds the one "mivo: " line that says what next.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driver/advice.h"
#include "driver/mivo_options.h"
#include "mivo_version.h"
#include "support/font_builder.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// The tail of an unknown-option line from its colon on, so that a case can put a suggestion such
// as (did you mean -gb?) between the quoted option and this text.
const char default_mode[] =
    ": mivo converts in the default mode (JIS X 0208), as for no option; its options are -d, -gb and -ksc\n";

// The fonts built with this differ in their cmap alone. The name entry is a family name (ID 1)
// under platform 1, a kind that mivo reads, so the outcome of a case follows from its cmap.
byte_vector font_with(const byte_vector& cmap) { return full_font(cmap, {{1, 0, 0, 1, "Fixture"}}); }
byte_vector unicode_font() { return font_with(cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})); }
// The same subtable as in unicode_font, but under (0, 3): mivo announces the format and then
// refuses the platform.
byte_vector platform0_font() { return font_with(cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})); }
// With format 12 alone mivo finds no subtable to use and reports a bad cmap table, yet the advice
// can still offer a copy.
byte_vector format12_font() { return font_with(cmap_table({{3, 10, 0}}, {cmap_format12({{0x41, 0x5A, 3}})})); }
// Codes F020 to F07E in the private use area, then the closing FFFF segment that format 4
// requires. Under (3, 0) this is no Unicode subtable, so the advice must say that mivo-prep makes
// no copy either.
byte_vector symbol_font() {
    return font_with(cmap_table({{3, 0, 0}}, {cmap_format4({{0xF020, 0xF07E, 1}, {0xFFFF, 0xFFFF, 1}})}));
}
// The tables are listed once and each member picks them by index: both members here share tables
// 0, 1 and 2. Copies are numbered by member from 0, hence c-0-bt.ttf and c-1-bt.ttf.
byte_vector two_font_collection() {
    return collection({{"head", head_table()}, {"name", name_table({{1, 0, 0, 1, "F"}})},
                       {"cmap", cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})}},
                      {{{0, 1, 2}}, {{0, 1, 2}}});
}
// Members 0 and 3 have no tables: the copies are of members 1 and 2.
byte_vector collection_with_damaged_ends() {
    // The advice counts all 4 members, but its range of copies and its example command start at
    // c-1-bt.ttf, the first member that has tables.
    return collection({{"head", head_table()}, {"name", name_table({{1, 0, 0, 1, "F"}})},
                       {"cmap", cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})}},
                      {{{}}, {{0, 1, 2}}, {{0, 1, 2}}, {{}}});
}
// Member 1 alone can be copied, so the advice gives one file name, c-1-bt.ttf, in place of a
// range.
byte_vector collection_with_one_copy() {
    return collection({{"head", head_table()}, {"name", name_table({{1, 0, 0, 1, "F"}})},
                       {"cmap", cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})}},
                      {{{}}, {{0, 1, 2}}, {{}}});
}

// One run of mivo in a fresh folder: the file put there, the arguments, and the streams and status
// expected of it.
struct advice_case {
    // Becomes the gtest name of the case. The test body also looks for the value "listing", so
    // renaming that case changes what is checked.
    const char* what;
    std::string font_name;  // written into the folder, unless empty
    byte_vector font;
    std::vector<std::string> args;
    // Compared byte for byte, except in the listing case, which leaves it empty.
    std::string out;  // mivo's own lines, as they always were
    // Empty means that mivo must print nothing on standard error.
    std::string err;
    // An unknown option leaves this at 0 when the font converts, since mivo goes on in its default
    // mode.
    int status;
};

// Output names explain the cases with dots. mivo cuts a path at its last '.', so x.d/font is cut
// inside the folder name and gives x.han and x.zen, while d/.ttf gives d/.han and d/.zen; both
// call for advice. In the path .ttf the dot is the very first character, nothing is cut and mivo
// stays silent. With -gb the advice names the .zen alone, as that mode writes no .han. When
// x.d/font is refused there are no outputs to explain, so the mivo-prep line stands alone.
std::vector<advice_case> advice_cases() {
    // What a font with (0, 3) first prints after its path line and any mode line: the format is
    // announced before the refusal.
    const std::string refused_0_3 = "* cmap format 4\n# cannot convert this TTF file (PlatformId: 0, PlatformSpecificId: 3)\n";
    // In the commands shown, a name with a space is quoted and a known option is repeated at the
    // end; a name with a newline gets no command. The copy's name puts -bt before the last
    // extension: a.b.ttf gives a.b-bt.ttf, and x.d/font, which has none, gives x.d/font-bt.ttf. A
    // suggestion is expected for swapped letters (-kcs), capitals (-GB) and a doubled hyphen
    // (--ksc), but not for -x. On a refused font the line on the option comes before the line on
    // the copy.
    return {
        {"converted", "f.ttf", unicode_font(), {"f.ttf"}, "* \"f.ttf\"\n* cmap format 4\n", "", 0},
        {"listing", "f.ttf", unicode_font(), {"f.ttf", "-d"}, "", "", 0},
        {"platform 0 first", "f.ttf", platform0_font(), {"f.ttf"}, "* \"f.ttf\"\n" + refused_0_3,
         "mivo: mivo-prep f.ttf writes f-bt.ttf, a copy of this font that mivo converts: mivo f-bt.ttf\n", 255},
        {"platform 0 first, -gb", "f.ttf", platform0_font(), {"f.ttf", "-gb"},
         "* \"f.ttf\"\n* GB2312 mode\n" + refused_0_3,
         "mivo: mivo-prep f.ttf writes f-bt.ttf, a copy of this font that mivo converts: mivo f-bt.ttf -gb\n", 255},
        {"in a folder, with a space", "my fonts/a.b.ttf", platform0_font(), {"my fonts/a.b.ttf", "-ksc"},
         "* \"my fonts/a.b.ttf\"\n* KSC5601 mode\n" + refused_0_3,
         "mivo: mivo-prep 'my fonts/a.b.ttf' writes my fonts/a.b-bt.ttf, a copy of this font that mivo converts: "
         "mivo 'my fonts/a.b-bt.ttf' -ksc\n",
         255},
        {"format 12 only", "f.ttf", format12_font(), {"f.ttf"}, "* \"f.ttf\"\n# bad cmap table\n",
         "mivo: mivo-prep f.ttf writes f-bt.ttf, a copy of this font that mivo converts: mivo f-bt.ttf\n", 255},
        {"symbol font: no copy either", "f.ttf", symbol_font(), {"f.ttf"},
         "* \"f.ttf\"\n* cmap format 4\n# cannot convert this TTF file (PlatformId: 3, PlatformSpecificId: 0)\n",
         "mivo: mivo-prep makes no copy of this font either: no Unicode cmap subtable\n", 255},
        {"no name table", "f.ttf", sfnt({{"cmap", cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})}}),
         {"f.ttf"}, "* \"f.ttf\"\n# cannot read name table\n",
         "mivo: mivo-prep makes no copy of this font either: no head table\n", 255},
        {"not a font", "f.ttf", byte_vector(100, 'x'), {"f.ttf"}, "* \"f.ttf\"\n# cannot read TrueType header\n",
         "mivo: mivo-prep makes no copy of this font either: not a font file\n", 255},
        {"collection", "c.ttc", two_font_collection(), {"c.ttc"}, "* \"c.ttc\"\n# cannot read name table\n",
         "mivo: \"c.ttc\" is a collection of 2 fonts, and mivo reads single fonts only: mivo-prep c.ttc writes a "
         "copy of each, c-0-bt.ttf to c-1-bt.ttf, which mivo converts (mivo c-0-bt.ttf)\n",
         255},
        {"collection, -d", "c.ttc", two_font_collection(), {"c.ttc", "-d"}, "* \"c.ttc\"\n# cannot read name table\n",
         "mivo: \"c.ttc\" is a collection of 2 fonts, and mivo reads single fonts only: mivo-prep c.ttc writes a "
         "copy of each, c-0-bt.ttf to c-1-bt.ttf, which mivo converts (mivo c-0-bt.ttf -d)\n",
         255},
        {"collection, its ends damaged", "c.ttc", collection_with_damaged_ends(), {"c.ttc"},
         "* \"c.ttc\"\n# cannot read name table\n",
         "mivo: \"c.ttc\" is a collection of 4 fonts, and mivo reads single fonts only: mivo-prep c.ttc writes a "
         "copy of each, c-1-bt.ttf to c-2-bt.ttf, which mivo converts (mivo c-1-bt.ttf)\n",
         255},
        {"collection, one copy", "c.ttc", collection_with_one_copy(), {"c.ttc", "-gb"},
         "* \"c.ttc\"\n# cannot read name table\n",
         "mivo: \"c.ttc\" is a collection of 3 fonts, and mivo reads single fonts only: mivo-prep c.ttc writes a "
         "copy of each, c-1-bt.ttf, which mivo converts (mivo c-1-bt.ttf -gb)\n",
         255},
        {"no such file", "", {}, {"none.ttf"}, "* \"none.ttf\"\n# file open error(read)\n",
         "mivo: cannot read \"none.ttf\": No such file or directory\n", 255},
        {"option first", "f.ttf", unicode_font(), {"-gb", "f.ttf"}, "* \"-gb\"\n# file open error(read)\n",
         "mivo: cannot read \"-gb\": No such file or directory; the font comes first: mivo f.ttf -gb\n", 255},
        {"a folder", "", {}, {"."}, "* \".\"\n# cannot read TrueType header\n",
         "mivo: cannot read \".\": Is a directory\n", 255},
        {"unknown option", "f.ttf", unicode_font(), {"f.ttf", "-x"}, "* \"f.ttf\"\n* cmap format 4\n",
         std::string("mivo: unknown option \"-x\"") + default_mode, 0},
        {"swapped letters", "f.ttf", unicode_font(), {"f.ttf", "-kcs"}, "* \"f.ttf\"\n* cmap format 4\n",
         std::string("mivo: unknown option \"-kcs\" (did you mean -ksc?)") + default_mode, 0},
        {"capitals", "f.ttf", unicode_font(), {"f.ttf", "-GB"}, "* \"f.ttf\"\n* cmap format 4\n",
         std::string("mivo: unknown option \"-GB\" (did you mean -gb?)") + default_mode, 0},
        {"capital -D", "f.ttf", unicode_font(), {"f.ttf", "-D"}, "* \"f.ttf\"\n* cmap format 4\n",
         std::string("mivo: unknown option \"-D\" (did you mean -d?)") + default_mode, 0},
        {"unknown option on a refused font", "f.ttf", platform0_font(), {"f.ttf", "--ksc"}, "* \"f.ttf\"\n" + refused_0_3,
         std::string("mivo: unknown option \"--ksc\" (did you mean -ksc?)") + default_mode +
             "mivo: mivo-prep f.ttf writes f-bt.ttf, a copy of this font that mivo converts: mivo f-bt.ttf\n",
         255},
        {"a newline in the name", "a\nb.ttf", platform0_font(), {"a\nb.ttf"}, "* \"a\nb.ttf\"\n" + refused_0_3,
         "mivo: mivo-prep writes \"a\\nb-bt.ttf\" from \"a\\nb.ttf\", a copy of this font that mivo converts (no "
         "command is shown: a shell would not pass the name as it is)\n",
         255},
        {"a dot in the folder", "x.d/font", unicode_font(), {"x.d/font"}, "* \"x.d/font\"\n* cmap format 4\n",
         "mivo: \"x.d/font\" gives \"x.han\" and \"x.zen\", not \"x.d/font.han\" and \"x.d/font.zen\": mivo names its "
         "files after the path up to its last '.', wherever that '.' is\n",
         0},
        {"a dot in the folder, -gb", "x.d/font", unicode_font(), {"x.d/font", "-gb"},
         "* \"x.d/font\"\n* GB2312 mode\n* cmap format 4\n",
         "mivo: \"x.d/font\" gives \"x.zen\", not \"x.d/font.zen\": mivo names its files after the path up to its last "
         "'.', wherever that '.' is\n",
         0},
        {"a file name that begins with its dot", "d/.ttf", unicode_font(), {"d/.ttf"}, "* \"d/.ttf\"\n* cmap format 4\n",
         "mivo: \"d/.ttf\" gives \"d/.han\" and \"d/.zen\", not \"d/.ttf.han\" and \"d/.ttf.zen\": mivo names its "
         "files after the path up to its last '.', wherever that '.' is\n",
         0},
        {"a path that is only a dot file", ".ttf", unicode_font(), {".ttf"}, "* \".ttf\"\n* cmap format 4\n", "", 0},
        {"a dot in the folder, refused", "x.d/font", platform0_font(), {"x.d/font"}, "* \"x.d/font\"\n" + refused_0_3,
         "mivo: mivo-prep x.d/font writes x.d/font-bt.ttf, a copy of this font that mivo converts: mivo x.d/font-bt.ttf\n",
         255},
        {"control characters in an option", "f.ttf", unicode_font(), {"f.ttf", "-\x1b[2J\r"},
         "* \"f.ttf\"\n* cmap format 4\n", std::string("mivo: unknown option \"-\\x1b[2J\\r\"") + default_mode, 0},
    };
}

// Carries the parameter for TEST_P only. The instantiation below names these tests Cases/Advice,
// so the plain TEST(Advice, ...) tests form a suite of their own and do not use this class.
class Advice : public testing::TestWithParam<advice_case> {};

// Runs one case with its temporary folder as the working directory. The arguments are relative to
// that folder, so the expected texts need no temporary path.
TEST_P(Advice, BesideTheUnchangedOutput) {
    const advice_case& c = GetParam();
    const temp_dir dir;
    // A case without a font name gives mivo a path that leads to no font: none.ttf is absent, and
    // "." is the folder itself.
    if (!c.font_name.empty()) {
        // Needed for names such as my fonts/a.b.ttf. For a bare name the parent is the temporary
        // folder, which exists, and the call does nothing.
        fs::create_directories(fs::path(dir.path + "/" + c.font_name).parent_path());
        ASSERT_TRUE(write_file(dir.path + "/" + c.font_name, c.font));
    }
    const run_result r = run_mivo(c.args, dir.path);
    if (std::string(c.what) == "listing") {
        EXPECT_NE(r.out.find("* cmap table"), std::string::npos);
    } else {
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    // Advice is one line each, and writes nothing.
    for (std::size_t at = 0; (at = r.err.find('\n', at)) != std::string::npos && at + 1 < r.err.size(); ++at) {
        // Here `at` is a newline with more text behind it, so another line starts at at + 1 and
        // must open with the six characters "mivo: ". The last newline ends the loop, and a
        // newline from a file name would be caught here if it were printed raw.
        EXPECT_EQ(r.err.compare(at + 1, 6, "mivo: "), 0) << r.err;
    }
    // The advice only names the copy that mivo-prep would write; mivo must not make it.
    EXPECT_FALSE(fs::exists(dir.path + "/f-bt.ttf"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Advice, testing::ValuesIn(advice_cases()),
                         [](const testing::TestParamInfo<advice_case>& info) {
                             // gtest accepts letters, digits and underscores in these names and
                             // needs them unique. "platform 0 first, -gb" becomes
                             // platform_0_first___gb, so two cases that differ in punctuation
                             // alone would clash.
                             std::string name;
                             // isalnum is undefined for negative values other than EOF, hence the
                             // cast.
                             for (const char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// "mivo a.ttf b.ttf": mivo's lines as ever, and advice that names the
// program taking both; a file that is no font stays an unknown option.
TEST(Advice, ASecondFontNamesMivoBtron) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/a.ttf", unicode_font()));
    // The name looks like an option and the content is a font: the content must decide. The
    // command in the advice writes ./-b.ttc, so that the name cannot be read as an option there.
    ASSERT_TRUE(write_file(dir.path + "/-b.ttc", two_font_collection()));
    ASSERT_TRUE(write_file(dir.path + "/notes.txt", byte_vector(100, 'x')));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"a.ttf", "-b.ttc"},
         "mivo: \"-b.ttc\" is a font, not an option: mivo converts one font at a time, \"a.ttf\" here (in the default "
         "mode, JIS X 0208); mivo-btron a.ttf ./-b.ttc converts both, each face into a folder of its own\n"},
        {{"a.ttf", "notes.txt"}, std::string("mivo: unknown option \"notes.txt\"") + default_mode},
    };
    // In both runs the second argument changes standard error alone: a.ttf is still converted in
    // the default mode, with status 0.
    for (const auto& c : cases) {
        const run_result r = run_mivo(c.args, dir.path);
        EXPECT_EQ(r.out, "* \"a.ttf\"\n* cmap format 4\n");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 0);
    }
}

// Writes that fail give the system's reason, each file its own line.
TEST(Advice, FailedWritesGiveTheReason) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", unicode_font()));
    // A folder in the place of f.han makes that one output fail; f.zen is not mentioned, so it was
    // written.
    fs::create_directory(dir.path + "/f.han");
    const run_result folder = run_mivo({"f.ttf"}, dir.path);
    EXPECT_EQ(folder.out, "* \"f.ttf\"\n* cmap format 4\n# \"f.han\": file open error(write)\n");
    EXPECT_EQ(folder.err, "mivo: cannot write \"f.han\": Is a directory\n");
    EXPECT_EQ(folder.status, 255);
    // The folder has to go, or the next run would fail on it again and not on the size limit.
    fs::remove(dir.path + "/f.han");

    // 600 bytes is below both outputs (driver_test has 1040 for a .han and 15932 for a .zen), so
    // each fails. The second line shows that mivo goes on to f.zen after f.han has failed.
    const run_result cut = run_mivo_with_file_limit({"f.ttf"}, dir.path, 600);
    EXPECT_EQ(cut.out, "* \"f.ttf\"\n* cmap format 4\n# \"f.han\": file write error\n# \"f.zen\": file write error\n");
    EXPECT_EQ(cut.err, "mivo: cannot write \"f.han\": File too large\nmivo: cannot write \"f.zen\": File too large\n");
    EXPECT_EQ(cut.status, 255);

    ::chmod((dir.path + "/f.ttf").c_str(), 0644);
    ::chmod(dir.path.c_str(), 0555);
    // The folder is read-only by now, which would not stop root, and the font was made readable
    // for whichever user mivo runs as. With -gb there is one output and so one line.
    const run_result denied = run_mivo_unprivileged({"f.ttf", "-gb"}, dir.path);
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(denied.err, "mivo: cannot write \"f.zen\": Permission denied\n");
}

// An input that is not a file is refused at once; the advice says so.
TEST(Advice, NotAFile) {
    const temp_dir dir;
    // Nothing opens the other end of this FIFO, so an ordinary blocking open for reading would
    // wait forever. That the run ends at all is part of the test.
    ASSERT_EQ(::mkfifo((dir.path + "/f.ttf").c_str(), 0600), 0);
    const run_result r = run_mivo({"f.ttf"}, dir.path);
    // The same line as for a missing file; only the advice tells the two apart.
    EXPECT_EQ(r.out, "* \"f.ttf\"\n# file open error(read)\n");
    EXPECT_EQ(r.err, "mivo: cannot read \"f.ttf\": not a file (a FIFO, a socket or a device)\n");
    EXPECT_EQ(r.status, 255);
}

// --help and --version answer only when no file of that name exists.
TEST(Advice, HelpAndVersion) {
    const temp_dir dir;
    const run_result help = run_mivo({"--help"}, dir.path);
    // The usage text that driver_test holds, then one line.
    const run_result usage = run_mivo({}, dir.path);
    EXPECT_EQ(usage.err, "");
    EXPECT_EQ(usage.status, 255);
    // Built on the output of the run above, so a new usage text need not be repeated here.
    EXPECT_EQ(help.out, usage.out + "mivo " + MIVO_VERSION +
                            ", with mivo-prep (a copy of any font that mivo converts) and mivo-sheet (a picture of a "
                            "BTRON font file): see mivo-prep --help and mivo-sheet --help\n");
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.status, 0);
    const run_result version = run_mivo({"--version"}, dir.path);
    EXPECT_EQ(version.out, std::string("mivo ") + MIVO_VERSION + "\n");
    EXPECT_EQ(version.status, 0);

    // Once a file has this name, the same argument is a font path and is converted.
    ASSERT_TRUE(write_file(dir.path + "/--help", unicode_font()));
    const run_result font = run_mivo({"--help"}, dir.path);
    EXPECT_EQ(font.out, "* \"--help\"\n* cmap format 4\n");
    EXPECT_EQ(font.status, 0);
    EXPECT_TRUE(fs::exists(dir.path + "/--help.zen"));
    // With an option it is a font path, as always.
    const run_result two = run_mivo({"--version", "-d"}, dir.path);
    EXPECT_EQ(two.out, "* \"--version\"\n# file open error(read)\n");
    EXPECT_EQ(two.status, 255);
}

// Each of mivo's options is named in the advice on an unknown one, kept
// in the command on a collection's copy, and put after the font.
TEST(Advice, EveryOptionEverywhere) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/c.ttc", two_font_collection()));
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", unicode_font()));
    // Called directly, without running mivo, since the text depends on the option alone.
    const std::string unknown = unknown_option_advice("-x");
    for (const mivo_option& option : mivo_options()) {
        const std::string name(option.name);
        SCOPED_TRACE(name);
        // The space in front makes the match start at a word, as in "-d, -gb and -ksc".
        EXPECT_NE(unknown.find(" " + name), std::string::npos) << unknown;
        // The closing parenthesis and newline pin the option to the end of the command, where mivo
        // expects it.
        EXPECT_TRUE(run_mivo({"c.ttc", name}, dir.path).err.ends_with("(mivo c-0-bt.ttf " + name + ")\n"));
        // mivo takes the option for the font path and fails to open it; the advice turns the two
        // arguments round.
        EXPECT_TRUE(run_mivo({name, "f.ttf"}, dir.path).err.ends_with("the font comes first: mivo f.ttf " + name + "\n"));
        // Compares addresses: the lookup must point into the list itself, not at an equal copy.
        EXPECT_EQ(find_mivo_option(name), &option);
    }
    // An added option fails here; default_mode above spells out the same three and has to change
    // with them.
    EXPECT_EQ(mivo_options().size(), 3u);
    // The lookup is exact. The hint (did you mean -gb?) comes from the advice and does not make
    // -GB an option.
    EXPECT_EQ(find_mivo_option("-GB"), nullptr);
}

TEST(Advice, OneLine) {
    // Newline, carriage return and tab get their short escapes, other control bytes \x and two hex
    // digits; 0x7F counts as one of them.
    EXPECT_EQ(one_line("a\nb\r\tc\x01\x7f"), "a\\nb\\r\\tc\\x01\\x7f");
    EXPECT_EQ(one_line("明朝 \xff.ttf"), "明朝 \xff.ttf");  // other bytes as they are
    // A backslash is not doubled, so a path reads as the user typed it.
    EXPECT_EQ(one_line("C:\\fonts\\a.ttf"), "C:\\fonts\\a.ttf");
}

}  // namespace
}  // namespace mivo::test
