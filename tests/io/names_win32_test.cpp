// What only Windows has: spellings of one file (letter case, the short
// 8.3 name) that the same-file check sees through, devices and pipes that
// are no input, and targets that another program holds open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "io/input_file.h"
#include "io/output_file.h"
#include "io/system_error.h"
#include "io/utf16_text.h"
#include "io/wide_path.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

std::string short_name_of(const std::string& path) {
    const std::u16string wide16 = utf16_from_utf8(path);
    const std::wstring wide(wide16.begin(), wide16.end());
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetShortPathNameW(wide.c_str(), buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::wstring name(buffer, length);
    return utf8_from_utf16(std::u16string(name.begin(), name.end()));
}

TEST(WindowsNames, OtherSpellingsAreTheSameFile) {
    const test::scratch_folder folder("spellings");
    const std::string font = folder.file("a long font name.ttf");
    test::write_text(font, "font");
    const file_handle stream = open_input_stream(font);
    ASSERT_TRUE(stream);
    const file_identity id = identity_of_stream(stream.get());
    EXPECT_TRUE(is_same_file(folder.file("A LONG FONT NAME.TTF"), id));
    const std::string short_name = short_name_of(font);
    ASSERT_FALSE(short_name.empty());
    if (short_name == font) GTEST_SKIP() << "the volume keeps no short names";
    EXPECT_TRUE(is_same_file(short_name, id)) << short_name;
}

// A device or a pipe is no file on a disk: none opens as an input, and
// none is waited on.
TEST(WindowsNames, DevicesAndPipesDoNotOpen) {
    const HANDLE server = CreateNamedPipeW(L"\\\\.\\pipe\\mivo-input-test", PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (const char* path : {"NUL", "CONIN$", "\\\\.\\pipe\\mivo-input-test"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(open_input_stream(path));
        EXPECT_FALSE(is_regular_file(path));
    }
    CloseHandle(server);
}

// An output that Windows would write under another name (a trailing dot
// or space dropped), or into a stream of a file (a ':' after the drive),
// or that is a device or a folder, is refused before anything is written;
// names with a drive, "..", or the \\?\ prefix are written as usual.
TEST(WindowsNames, OutputsUnderTheNameGiven) {
    const test::scratch_folder folder("output-names");
    const std::string font = folder.file("ipag.ttf");
    test::write_text(font, "font");
    CreateDirectoryW(wide_path(folder.file("sub")).c_str(), nullptr);
    const struct {
        std::string target;
        int error;
    } refused[] = {
        {folder.file("x.ttf."), EINVAL},
        {folder.file("x.ttf "), EINVAL},
        {folder.file("x.ttf. ."), EINVAL},
        {folder.file("sub.\\x.ttf"), EINVAL},
        {folder.file("ipag.ttf::$DATA"), EINVAL},
        {folder.file("ipag.ttf:hidden"), EINVAL},
        {"ipag.ttf:hidden", EINVAL},
        {"NUL", not_regular_file_error},
        {folder.file("sub"), EISDIR},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.target);
        output_file out;
        EXPECT_FALSE(open_output_file(c.target, out));
        EXPECT_EQ(out.error, c.error);
    }
    EXPECT_EQ(test::read_text(font), "font");
    EXPECT_EQ(folder.entries(), 2u);
    for (const std::string& target : {folder.file("ok.ttf"), folder.file("sub\\..\\up.ttf"),
                                      "\\\\?\\" + folder.file("long.ttf")}) {
        SCOPED_TRACE(target);
        output_file out;
        ASSERT_TRUE(open_output_file(target, out)) << out.error;
        write_output(out, "new", 3);
        EXPECT_EQ(commit_output_file(out), commit_result::committed);
    }
    EXPECT_EQ(test::read_text(folder.file("up.ttf")), "new");
    EXPECT_EQ(folder.entries(), 5u);
}

HANDLE open_reader(const std::string& path, DWORD share) {
    const std::u16string wide16 = utf16_from_utf8(path);
    const std::wstring wide(wide16.begin(), wide16.end());
    return CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct reader_case {
    const char* name;
    DWORD share;
    bool refused;  // whether the move must fail
};

class HeldTarget : public testing::TestWithParam<reader_case> {};

// A reader that does not share deleting keeps the target from being
// replaced: the move fails, and the old bytes stay with no temporary file
// beside them. One that shares everything may let the move through
// (Windows 10 can) or not (Wine does not); either way nothing is lost.
TEST_P(HeldTarget, ReplacesWholeOrNotAtAll) {
    const test::scratch_folder folder(std::string("held-") + GetParam().name);
    const std::string target = folder.file("kiri.zen");
    test::write_text(target, "old");
    const HANDLE reader = open_reader(target, GetParam().share);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    output_file out;
    ASSERT_TRUE(open_output_file(target, out));
    write_output(out, "new", 3);
    const commit_result result = commit_output_file(out);
    CloseHandle(reader);
    if (GetParam().refused) {
        EXPECT_EQ(result, commit_result::rename_failed);
    }
    EXPECT_TRUE(result == commit_result::committed || result == commit_result::rename_failed);
    EXPECT_EQ(test::read_text(target), result == commit_result::committed ? "new" : "old");
    EXPECT_EQ(folder.entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Sharing, HeldTarget,
    testing::Values(reader_case{"SharesNothing", 0, true}, reader_case{"SharesReading", FILE_SHARE_READ, true},
                    reader_case{"SharesReadingAndWriting", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                    reader_case{"SharesAll", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false}),
    [](const testing::TestParamInfo<reader_case>& info) { return info.param.name; });

}  // namespace
}  // namespace mivo
