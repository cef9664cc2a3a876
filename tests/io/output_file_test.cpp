// The safe write: a temporary file beside the target, moved over it
// only when complete; on every platform the same.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "io/output_file.h"
#include "io/path_name.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

using test::read_text;
using test::scratch_folder;
using test::write_text;

bool write_text_output(output_file& out, const std::string& text) { return write_output(out, text.data(), text.size()); }

struct target_case {
    const char* name;
    std::string file;  // in the scratch folder; folders below are made first
};

class OutputFileTargets : public testing::TestWithParam<target_case> {};

// An existing target is replaced whole (the new bytes are fewer), and
// only the target is left in the folder.
TEST_P(OutputFileTargets, CommitReplacesTheTargetWhole) {
    const scratch_folder folder(std::string("commit-") + GetParam().name);
    const std::string target = folder.file(GetParam().file);
    std::filesystem::create_directories(test::from_utf8(target).parent_path());
    write_text(target, "an older and longer file");
    output_file out;
    ASSERT_TRUE(open_output_file(target, out));
    EXPECT_TRUE(write_text_output(out, "new"));
    EXPECT_EQ(commit_output_file(out), commit_result::committed);
    EXPECT_EQ(read_text(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::from_utf8(target).parent_path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputFileTargets,
                         testing::Values(target_case{"Plain", "kiri.zen"},
                                         target_case{"Japanese", "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88/"
                                                                 "\xE6\x98\x8E\xE6\x9C\x9D.zen"},
                                         target_case{"Astral", "\xF0\x9F\x98\x80.zen"},
                                         target_case{"NoDot", "kiri"}),
                         [](const testing::TestParamInfo<target_case>& info) { return info.param.name; });

// A failed write, or a file never committed, leaves the old bytes and
// no temporary file.
TEST(OutputFile, FailureKeepsTheOldFile) {
    const scratch_folder folder("failure");
    const std::string target = folder.file("kiri.zen");
    write_text(target, "old");
    {
        output_file out;
        ASSERT_TRUE(open_output_file(target, out));
        write_text_output(out, "half");
        out.failed = true;
        EXPECT_FALSE(write_text_output(out, "more"));
        EXPECT_EQ(commit_output_file(out), commit_result::write_failed);
    }
    {
        output_file out;
        ASSERT_TRUE(open_output_file(target, out));
        write_text_output(out, "never committed");
    }
    EXPECT_EQ(read_text(target), "old");
    EXPECT_EQ(folder.entries(), 1u);
}

// A field patched at an offset does not move where appends go on.
TEST(OutputFile, PatchesLeaveTheAppendPlace) {
    const scratch_folder folder("patch");
    const std::string target = folder.file("copy.ttf");
    output_file out;
    ASSERT_TRUE(open_output_file(target, out));
    write_text_output(out, "abcd");
    EXPECT_TRUE(write_output_at(out, 0, "XY", 2));
    write_text_output(out, "ef");
    EXPECT_TRUE(write_output_at(out, 7, "!", 1));  // past the end: the gap is zeros
    write_text_output(out, "g");
    ASSERT_EQ(commit_output_file(out), commit_result::committed);
    EXPECT_EQ(read_text(target), std::string("XYcdefg!", 8));
}

// The temporary file goes in the target's folder: a missing folder
// refuses the open. A target that is a folder is refused before anything
// is written, with the system's reason.
TEST(OutputFile, RefusesWhatCannotBeWritten) {
    const scratch_folder folder("refusals");
    output_file out;
    EXPECT_FALSE(open_output_file(folder.file("missing/kiri.zen"), out));
    EXPECT_EQ(out.error, ENOENT);
    std::filesystem::create_directory(test::from_utf8(folder.file("kiri.zen")));
    EXPECT_FALSE(open_output_file(folder.file("kiri.zen"), out));
    EXPECT_EQ(out.error, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(test::from_utf8(folder.file("kiri.zen"))));
    EXPECT_EQ(folder.entries(), 1u);
}

// A name that takes the whole of what a file name may hold still gets
// its temporary file beside it (a shorter name, cut at a character), and
// one a unit longer fails as the system fails it. 255 is the longest
// name on the file systems of Linux, NTFS and FAT alike.
TEST(OutputFile, LongestNamesAreWritten) {
    const scratch_folder folder("longest");
    const std::string kana = "\xE3\x81\x82";  // three bytes, one UTF-16 unit
    // Linux counts bytes, Windows UTF-16 units.
    const std::size_t longest_kana = native_path_style == path_style::windows ? 255 - 4 : (255 - 4) / 3;
    std::string japanese;
    for (std::size_t i = 0; i < longest_kana; ++i) japanese += kana;
    for (const std::string& name : {std::string(251, 'k') + ".zen", japanese + ".zen"}) {
        SCOPED_TRACE(name.size());
        const std::string target = folder.file(name);
        output_file out;
        ASSERT_TRUE(open_output_file(target, out)) << out.error;
        EXPECT_EQ(file_name_of(out.temp_path).compare(0, 10, name, 0, 10), 0) << out.temp_path;
        EXPECT_TRUE(write_text_output(out, "bytes"));
        EXPECT_EQ(commit_output_file(out), commit_result::committed);
        EXPECT_EQ(read_text(target), "bytes");
    }
    output_file out;
    EXPECT_FALSE(open_output_file(folder.file(std::string(252, 'k') + ".zen"), out) &&
                 commit_output_file(out) == commit_result::committed);
    EXPECT_EQ(folder.entries(), 2u);
}

}  // namespace
}  // namespace mivo
