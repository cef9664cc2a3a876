// Every command that mivo's advice prints, pasted as a user pastes it:
// each runs through sh -c in the font's folder, with mivo and mivo-prep on
// PATH, and must run the named program on that very file and do nothing
// else. A name that no command on one line can pass is named in words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/font_builder.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

byte_vector font_with(const byte_vector& cmap) { return full_font(cmap, {{1, 0, 0, 1, "Fixture"}}); }
// mivo refuses it, and mivo-prep's copy converts.
byte_vector platform0_font() { return font_with(cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})); }
byte_vector unicode_font() { return font_with(cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})); }
byte_vector two_font_collection() {
    return collection({{"head", head_table()}, {"name", name_table({{1, 0, 0, 1, "F"}})},
                       {"cmap", cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})})}},
                      {{{0, 1, 2}}, {{0, 1, 2}}});
}

// The names that a shell would expand, split or cut, each with the
// extension that the case gives it.
struct hostile_name {
    const char* what;
    std::string stem;
};

const hostile_name hostile_names[] = {
    {"command substitution", "x$(touch PWNED)"},
    {"backticks", "x`touch PWNED`"},
    {"a double quote", "a\"b"},
    {"a single quote", "it's"},
    {"quotes closing each other", "a'\"'\"'b"},
    {"a backslash", "back\\slash"},
    {"a bang", "bang!"},
    {"percent signs", "%PATH%"},
    {"a space", "my font"},
    {"a variable", "$HOME"},
    {"a glob", "*"},
    {"braces and brackets", "{a,b}[c]"},
    {"separators", "a;touch PWNED&b|c"},
    {"a tilde and a hash", "~#x"},
    {"an equals sign", "=x"},
    {"bytes that are not UTF-8", "\xff\xfe"},
    {"Japanese", "\xE6\x98\x8E\xE6\x9C\x9D"},
    {"a leading dash", "-k"},
    {"an option's name", "--help"},
};

// The folder's entries, sorted, folders included.
std::set<std::string> entries_of(const std::string& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(fs::relative(entry.path(), folder).string());
    }
    return entries;
}

// The programs by their own names, on PATH for the pasted lines.
struct programs_on_path {
    temp_dir bin;
    std::string saved_path;
    programs_on_path() {
        fs::create_symlink(MIVO_EXE, bin.path + "/mivo");
        fs::create_symlink(MIVO_PREP_EXE, bin.path + "/mivo-prep");
        fs::create_symlink(MIVO_BTRON_EXE, bin.path + "/mivo-btron");
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "/usr/bin:/bin";
        ::setenv("PATH", (bin.path + ":" + saved_path).c_str(), 1);
    }
    ~programs_on_path() { ::setenv("PATH", saved_path.c_str(), 1); }
};

// Pastes `command` into sh in `folder`: it succeeds and adds exactly the
// files `made`, and no other file appears there or beside the folder.
void paste(const std::string& command, const std::string& folder, const std::set<std::string>& made) {
    SCOPED_TRACE("pasted: " + command);
    std::set<std::string> expected = entries_of(folder);
    const std::set<std::string> beside = entries_of(fs::path(folder).parent_path().string());
    expected.insert(made.begin(), made.end());
    const run_result r = run_program("/bin/sh", {"-c", command}, folder, 0, 60);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(entries_of(folder), expected);
    const std::string inside = fs::path(folder).filename().string() + "/";
    for (const std::string& entry : entries_of(fs::path(folder).parent_path().string())) {
        if (beside.count(entry) == 0 && !entry.starts_with(inside)) {
            ADD_FAILURE() << "appeared beside the folder: " << entry;
        }
    }
}

// The text of `line` between `before` and the next `after` (to the end
// of the line when `after` is empty).
std::string between(const std::string& line, const std::string& before, const std::string& after) {
    const std::size_t start = line.find(before);
    if (start == std::string::npos) return {};
    const std::size_t from = start + before.size();
    const std::size_t end = after.empty() ? line.find('\n', from) : line.find(after, from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Each folder a fresh one inside a folder of the test's own, so that
// anything a paste writes beside it is seen.
struct scratch {
    temp_dir outer;
    std::string path = outer.path + "/fonts";
    scratch() { fs::create_directory(path); }
};

class PastedAdvice : public testing::TestWithParam<hostile_name> {};

// "mivo-prep FONT writes COPY, ...: mivo COPY -gb"
TEST_P(PastedAdvice, CopyOfARefusedFont) {
    const programs_on_path programs;
    const scratch dir;
    const std::string font = GetParam().stem + ".ttf", copy = GetParam().stem + "-bt.ttf";
    ASSERT_TRUE(write_file(dir.path + "/" + font, platform0_font()));
    const run_result r = run_mivo({font, "-gb"}, dir.path);
    ASSERT_EQ(r.status, 255);
    const std::string prep = between(r.err, "mivo: ", " writes ");
    const std::string mivo = between(r.err, "a copy of this font that mivo converts: ", "");
    ASSERT_TRUE(prep.starts_with("mivo-prep ")) << r.err;
    ASSERT_TRUE(mivo.starts_with("mivo ") && mivo.ends_with(" -gb")) << r.err;
    paste(prep, dir.path, {copy});
    paste(mivo, dir.path, {GetParam().stem + "-bt.zen"});
}

// "... mivo-prep FONT writes a copy of each, FIRST to LAST, which mivo
// converts (mivo FIRST)"
TEST_P(PastedAdvice, CopiesOfACollection) {
    const programs_on_path programs;
    const scratch dir;
    const std::string& stem = GetParam().stem;
    ASSERT_TRUE(write_file(dir.path + "/" + stem + ".ttc", two_font_collection()));
    const run_result r = run_mivo({stem + ".ttc"}, dir.path);
    ASSERT_EQ(r.status, 255);
    const std::string prep = between(r.err, "single fonts only: ", " writes a copy of each");
    const std::string mivo = between(r.err, "which mivo converts (", ")\n");
    EXPECT_NE(r.err.find(" writes a copy of each, " + stem + "-0-bt.ttf to " + stem + "-1-bt.ttf, "), std::string::npos)
        << r.err;
    ASSERT_TRUE(prep.starts_with("mivo-prep ")) << r.err;
    ASSERT_TRUE(mivo.starts_with("mivo ")) << r.err;
    paste(prep, dir.path, {stem + "-0-bt.ttf", stem + "-1-bt.ttf"});
    paste(mivo, dir.path, {stem + "-0-bt.zen", stem + "-0-bt.han"});
}

// "mivo -gb FONT": "...; the font comes first: mivo FONT -gb"
TEST_P(PastedAdvice, FontAfterTheOption) {
    const programs_on_path programs;
    const scratch dir;
    const std::string font = GetParam().stem + ".ttf";
    ASSERT_TRUE(write_file(dir.path + "/" + font, unicode_font()));
    const run_result r = run_mivo({"-gb", font}, dir.path);
    ASSERT_EQ(r.status, 255);
    const std::string mivo = between(r.err, "; the font comes first: ", "");
    ASSERT_TRUE(mivo.starts_with("mivo ") && mivo.ends_with(" -gb")) << r.err;
    paste(mivo, dir.path, {GetParam().stem + ".zen"});
}

// "mivo a.ttf FONT": "...; mivo-btron a.ttf FONT converts both, ..."
TEST_P(PastedAdvice, ASecondFontGoesToMivoBtron) {
    const programs_on_path programs;
    const scratch dir;
    const std::string font = GetParam().stem + ".ttf";
    ASSERT_TRUE(write_file(dir.path + "/a.ttf", unicode_font()));
    ASSERT_TRUE(write_file(dir.path + "/" + font, platform0_font()));
    const run_result r = run_mivo({"a.ttf", font}, dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string btron = between(r.err, "(in the default mode, JIS X 0208); ", " converts both");
    ASSERT_TRUE(btron.starts_with("mivo-btron ")) << r.err;
    fs::remove(dir.path + "/a.zen");
    fs::remove(dir.path + "/a.han");
    std::set<std::string> made;
    for (const std::string folder : {"Fixture", "Fixture (2)"}) {
        made.insert(folder);
        for (const char* suffix : {".ttf", ".zen", ".han"}) made.insert(folder + "/" + folder + suffix);
    }
    paste(btron, dir.path, made);
}

INSTANTIATE_TEST_SUITE_P(Names, PastedAdvice, testing::ValuesIn(hostile_names),
                         [](const testing::TestParamInfo<hostile_name>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// A newline, or any control character, cannot be pasted inside quotes on
// one line: the advice names the files in words, with escapes, and
// prints no command.
TEST(PastedAdvice, NamesNoShellPassesAreInWords) {
    const scratch dir;
    ASSERT_TRUE(write_file(dir.path + "/a\nb.ttf", platform0_font()));
    ASSERT_TRUE(write_file(dir.path + "/c\x1b.ttc", two_font_collection()));
    ASSERT_TRUE(write_file(dir.path + "/d\tx.ttf", unicode_font()));
    const std::string no_command = " (no command is shown: a shell would not pass the name as it is)\n";
    EXPECT_EQ(run_mivo({"a\nb.ttf"}, dir.path).err,
              "mivo: mivo-prep writes \"a\\nb-bt.ttf\" from \"a\\nb.ttf\", a copy of this font that mivo converts" +
                  no_command);
    EXPECT_EQ(run_mivo({"c\x1b.ttc"}, dir.path).err,
              "mivo: \"c\\x1b.ttc\" is a collection of 2 fonts, and mivo reads single fonts only: mivo-prep writes a "
              "copy of each, \"c\\x1b-0-bt.ttf\" to \"c\\x1b-1-bt.ttf\", which mivo converts" +
                  no_command);
    EXPECT_EQ(run_mivo({"-gb", "d\tx.ttf"}, dir.path).err,
              "mivo: cannot read \"-gb\": No such file or directory; the font comes first, \"d\\tx.ttf\", then -gb" +
                  no_command);
}

}  // namespace
}  // namespace mivo::test
