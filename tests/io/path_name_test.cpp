// Where a file name begins, by each platform's rule; both rules are
// checked on every platform.
#include <gtest/gtest.h>

#include <string>

#include "io/path_name.h"

namespace mivo {
namespace {

// One path with the name expected from it under each rule. The two differ where a backslash or a
// drive letter counts: "a/b\c" gives "b\c" by the POSIX rule and "c" by the Windows one.
struct path_case {
    const char* path;
    const char* posix_name;
    const char* windows_name;
};

TEST(PathName, FileNamePartByEachRule) {
    const path_case cases[] = {
        {"kiri.ttf", "kiri.ttf", "kiri.ttf"},
        {"fonts.d/kiri", "kiri", "kiri"},
        {"/usr/share/fonts/ipag.ttf", "ipag.ttf", "ipag.ttf"},
        {"fonts.d\\kiri", "fonts.d\\kiri", "kiri"},
        {"..\\fonts.d\\kiri.ttf", "..\\fonts.d\\kiri.ttf", "kiri.ttf"},
        {"C:\\Fonts\\msgothic.ttc", "C:\\Fonts\\msgothic.ttc", "msgothic.ttc"},
        {"C:kiri.ttf", "C:kiri.ttf", "kiri.ttf"},
        {"d:/fonts/kiri.ttf", "kiri.ttf", "kiri.ttf"},
        {"\\\\server\\share\\kiri.ttf", "\\\\server\\share\\kiri.ttf", "kiri.ttf"},
        {"a/b\\c", "b\\c", "c"},
        {"fonts/", "", ""},
        {"", "", ""},
        {"1:kiri.ttf", "1:kiri.ttf", "1:kiri.ttf"},  // no drive letter
        {"\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88\\\xE6\x98\x8E\xE6\x9C\x9D.ttf",
         "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88\\\xE6\x98\x8E\xE6\x9C\x9D.ttf",
         "\xE6\x98\x8E\xE6\x9C\x9D.ttf"},
    };
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_name_of(c.path, path_style::posix), c.posix_name);
        EXPECT_EQ(file_name_of(c.path, path_style::windows), c.windows_name);
        // Folder and name must join back to the exact path, so the separator stays on the folder's
        // side: "fonts/" splits into "fonts/" and an empty name.
        for (const path_style style : {path_style::posix, path_style::windows}) {
            EXPECT_EQ(folder_of(c.path, style) + file_name_of(c.path, style), c.path);
        }
    }
    // A drive letter with no slash after it is all of the folder part. The colon stays and no
    // separator is added, since "C:\" would mean the drive's root.
    EXPECT_EQ(folder_of("C:kiri.ttf", path_style::windows), "C:");
}

// A temporary name is the target's and a suffix: the target's file name
// is cut, never its folder, at a character and not inside one.
TEST(PathName, RoomForASuffix) {
    const std::string kana = "\xE3\x81\x82";    // 3 bytes, 1 UTF-16 unit
    const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes, 2 UTF-16 units
    const struct {
        std::string path;
        std::size_t name_max;
        std::string posix;
        std::string windows;
    } cases[] = {
        {"kiri.zen", 20, "kiri.zen", "kiri.zen"},
        {"kiri.zen", 15, "kiri.zen", "kiri.zen"},  // 8 + 7 fit exactly
        {"kiri.zen", 14, "kiri.ze", "kiri.ze"},
        {"fonts.d/kiri.zen", 10, "fonts.d/kir", "fonts.d/kir"},
        {"a\\kiri.zen", 10, "a\\k", "a\\kir"},
        {"C:kiri.zen", 10, "C:k", "C:kir"},
        {"d/" + kana + kana, 11, "d/" + kana, "d/" + kana + kana},
        {"d/" + kana + kana, 13, "d/" + kana + kana, "d/" + kana + kana},
        {"d/" + smile + "x", 10, "d/", "d/" + smile + "x"},
        {"d/" + smile + "x", 9, "d/", "d/" + smile},
        {"d/kiri", 3, "d/", "d/"},  // no room at all: the folder stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.name_max));
        EXPECT_EQ(room_for_suffix(c.path, 7, c.name_max, path_style::posix), c.posix);
        EXPECT_EQ(room_for_suffix(c.path, 7, c.name_max, path_style::windows), c.windows);
    }
}

}  // namespace
}  // namespace mivo
