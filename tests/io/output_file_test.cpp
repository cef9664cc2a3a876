// The safe write: a temporary file beside the target, moved over it
// only when complete; on every platform the same.
#include <gtest/gtest.h>

#include <string>

#include "io/output_file.h"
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
// refuses the open, and a target that is a folder refuses the move.
TEST(OutputFile, RefusesWhatCannotBeWritten) {
    const scratch_folder folder("refusals");
    output_file out;
    EXPECT_FALSE(open_output_file(folder.file("missing/kiri.zen"), out));
    std::filesystem::create_directory(test::from_utf8(folder.file("kiri.zen")));
    ASSERT_TRUE(open_output_file(folder.file("kiri.zen"), out));
    write_text_output(out, "bytes");
    EXPECT_EQ(commit_output_file(out), commit_result::rename_failed);
    EXPECT_TRUE(std::filesystem::is_directory(test::from_utf8(folder.file("kiri.zen"))));
    EXPECT_EQ(folder.entries(), 1u);
}

}  // namespace
}  // namespace mivo
