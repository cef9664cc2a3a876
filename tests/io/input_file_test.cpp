// Reading inputs and telling files apart, on every platform the same.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "io/input_file.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

using test::scratch_folder;
using test::write_text;

const std::string japanese_name = "\xE6\x98\x8E\xE6\x9C\x9D.ttf";

// A positioned read leaves the stream where it was, so that sequential
// reads go on after it.
TEST(InputFile, PositionedReadsLeaveTheStreamAlone) {
    const scratch_folder folder("positioned");
    const std::string path = folder.file(japanese_name);
    write_text(path, "0123456789abcdef");
    const file_handle stream = open_input_stream(path);
    ASSERT_TRUE(stream);
    EXPECT_EQ(regular_file_size(stream.get()), 16);
    std::array<std::uint8_t, 4> head{}, at{}, next{};
    ASSERT_EQ(std::fread(head.data(), 1, head.size(), stream.get()), head.size());
    ASSERT_TRUE(read_stream_at(stream.get(), 10, at));
    ASSERT_EQ(std::fread(next.data(), 1, next.size(), stream.get()), next.size());
    EXPECT_EQ(std::string(at.begin(), at.end()), "abcd");
    EXPECT_EQ(std::string(next.begin(), next.end()), "4567");
    std::array<std::uint8_t, 4> past_end{};
    EXPECT_FALSE(read_stream_at(stream.get(), 14, past_end));
}

// Every byte comes through as it is: no line-end or end-of-file byte is
// translated.
TEST(InputFile, ReadsBinaryBytes) {
    const scratch_folder folder("binary");
    const std::string path = folder.file("bytes.ttf");
    const std::string bytes("\r\n\x1A\n\r\0\xFF", 7);
    write_text(path, bytes);
    std::vector<std::uint8_t> data;
    std::uint64_t size = 0;
    ASSERT_TRUE(read_regular_file(path, 100, data, size));
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(size, 7u);
    ASSERT_TRUE(read_regular_file(path, 3, data, size));
    EXPECT_EQ(data.size(), 3u);
    EXPECT_EQ(size, 7u);
    const file_handle stream = open_input_stream(path);
    std::array<std::uint8_t, 7> read{};
    ASSERT_TRUE(read_stream_at(stream.get(), 0, read));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
}

// A folder is no regular file: it opens, as on POSIX, but has no size,
// no bytes and no identity as a regular file.
TEST(InputFile, FoldersAndMissingFilesAreNoRegularFiles) {
    const scratch_folder folder("kinds");
    write_text(folder.file("font.ttf"), "font");
    std::filesystem::create_directory(test::from_utf8(folder.file("fonts.d")));
    EXPECT_TRUE(is_regular_file(folder.file("font.ttf")));
    for (const char* name : {"fonts.d", "missing.ttf"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_regular_file(folder.file(name)));
        file_identity id;
        EXPECT_FALSE(identify_regular_file(folder.file(name), id));
        std::vector<std::uint8_t> data;
        std::uint64_t size = 0;
        EXPECT_FALSE(read_regular_file(folder.file(name), 10, data, size));
    }
    const file_handle stream = open_input_stream(folder.file("fonts.d"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(regular_file_size(stream.get()), -1);
    std::array<std::uint8_t, 1> byte{};
    EXPECT_EQ(std::fread(byte.data(), 1, 1, stream.get()), 0u);
    EXPECT_FALSE(open_input_stream(folder.file("missing.ttf")));
}

// The same file whatever name reaches it: the stream's identity, the
// path's, and a hard link's agree; another file with the same bytes
// differs.
TEST(InputFile, IdentitiesFollowTheFileNotTheName) {
    const scratch_folder folder("identity");
    const std::string font = folder.file(japanese_name), link = folder.file("kiri.zen"),
                      copy = folder.file("copy.ttf");
    write_text(font, "font");
    write_text(copy, "font");
    std::filesystem::create_hard_link(test::from_utf8(font), test::from_utf8(link));
    const file_handle stream = open_input_stream(font);
    ASSERT_TRUE(stream);
    const file_identity id = identity_of_stream(stream.get());
    ASSERT_TRUE(id.known);
    file_identity by_path;
    ASSERT_TRUE(identify_regular_file(font, by_path));
    EXPECT_EQ(by_path.device, id.device);
    EXPECT_EQ(by_path.inode, id.inode);
    EXPECT_TRUE(is_same_file(font, id));
    EXPECT_TRUE(is_same_file(link, id));
    EXPECT_FALSE(is_same_file(copy, id));
    EXPECT_FALSE(is_same_file(folder.file("missing.zen"), id));
    EXPECT_FALSE(is_same_file(font, file_identity{}));
}

}  // namespace
}  // namespace mivo
