// Folders made under a temporary name and moved into place, and the
// whole-file copy: on every platform the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "io/file_copy.h"
#include "io/folder.h"
#include "io/input_file.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

using test::read_text;
using test::scratch_folder;
using test::write_text;

// Exercises the folder calls and the whole-file copy against real files, each test in a scratch
// folder of its own. A folder is made under a temporary name, filled, then moved to its target,
// while a second one stays behind to try the name once it is taken. Failures are told by a false
// return and, where checked, by errno.
TEST(Folders, MadeUnderATemporaryNameThenMovedIntoAFreeNameOnly) {
    for (const std::string name : {"IPAGothic-Regular", "明朝-Regular", "a (2)"}) {
        SCOPED_TRACE(name);
        const scratch_folder folder("move");
        const std::string target = folder.file(name);
        std::string made, again;
        ASSERT_TRUE(make_temporary_folder(target, made));
        ASSERT_TRUE(make_temporary_folder(target, again));
        EXPECT_NE(made, again);
        // rfind with position 0 matches only at the start, so this asks whether the temporary name
        // begins with the target's full path, which puts both in the same parent folder.
        EXPECT_EQ(made.rfind(target + ".mivo-", 0), 0u) << made;
        EXPECT_EQ(kind_of_path(made), path_kind::folder);
        write_text(made + "/" + name + ".zen", "zen");
        write_text(made + "/" + name + ".han", "han");

        // Sorted before comparing, since a folder lists its entries in no promised order.
        std::vector<std::string> entries;
        bool has_folders = true;
        ASSERT_TRUE(folder_entries(made, entries, has_folders));
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{name + ".han", name + ".zen"}));
        EXPECT_FALSE(has_folders);

        EXPECT_EQ(kind_of_path(target), path_kind::missing);
        ASSERT_TRUE(move_folder(made, target));
        EXPECT_EQ(read_text(target + "/" + name + ".zen"), "zen");
        // A taken name, even an empty folder's, is refused.
        errno = 0;
        EXPECT_FALSE(move_folder(again, target));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_TRUE(remove_empty_folder(again));
        EXPECT_FALSE(remove_empty_folder(target));  // not empty
        EXPECT_TRUE(remove_file(target + "/" + name + ".zen"));
        EXPECT_FALSE(remove_file(target + "/" + name + ".zen"));
    }
}

TEST(Folders, WhatAPathNames) {
    const scratch_folder folder("kinds");
    write_text(folder.file("file"), "x");
    EXPECT_EQ(kind_of_path(folder.file("file")), path_kind::other);
    EXPECT_EQ(kind_of_path(folder.file("none")), path_kind::missing);
    EXPECT_EQ(kind_of_path(test::utf8(folder.path)), path_kind::folder);
    EXPECT_TRUE(make_folder(folder.file("new")));
    // Cleared first, because a successful call need not reset errno and an old value could pass
    // for this one.
    errno = 0;
    EXPECT_FALSE(make_folder(folder.file("new")));
    EXPECT_EQ(errno, EEXIST);
    std::string made;
    errno = 0;
    EXPECT_FALSE(make_temporary_folder(folder.file("none/below"), made));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileCopy, TheWholeFileByteForByte) {
    const scratch_folder folder("copy");
    std::string bytes;
    // The pattern repeats every 251 bytes, a prime, so a block of a power-of-two size that is
    // dropped or repeated shifts the bytes and shows.
    for (int i = 0; i < 3 * (1 << 20) + 7; ++i) bytes.push_back(static_cast<char>(i * 31 % 251));
    write_text(folder.file("from.ttf"), bytes);
    const file_handle from(open_input_stream(folder.file("from.ttf")));
    ASSERT_TRUE(from);
    output_file out;
    ASSERT_TRUE(open_output_file(folder.file("to.ttf"), out));
    ASSERT_EQ(copy_whole_file(from.get(), bytes.size(), out), file_copy_result::copied);
    ASSERT_EQ(commit_output_file(out), commit_result::committed);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes.
    EXPECT_TRUE(read_text(folder.file("to.ttf")) == bytes);
}

}  // namespace
}  // namespace mivo
