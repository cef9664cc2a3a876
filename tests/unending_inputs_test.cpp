// Inputs that are not regular files: a FIFO nobody writes to, a socket,
// a device that never ends and a folder. Every program refuses each with
// its own line and status at once, and writes nothing. A hang would end
// in the guard's SIGALRM, which fails the case.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_mivo.h"

namespace mivo::test {
namespace {

constexpr unsigned hang_guard_seconds = 30;
const std::string sample_font = MIVO_SOURCE_DIR "/samples/sample.ttf";

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A socket file that stays bound while the object lives.
struct bound_socket {
    int fd = -1;
    explicit bound_socket(const std::string& path) {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "cannot bind a socket at " << path;
        }
    }
    bound_socket(const bound_socket&) = delete;
    bound_socket& operator=(const bound_socket&) = delete;
    ~bound_socket() {
        if (fd >= 0) ::close(fd);
    }
};

struct program_case {
    const char* what;
    std::string program;
    std::vector<std::string> args;  // INPUT stands for the input's path
    int status;
    std::string out;          // for a FIFO, a socket, a device
    std::string folder_out;   // for a folder
};

// mivo's lines are its designed output, whole. The companions' lines are
// matched up to the end of their text: a reason may follow on the line.
std::vector<program_case> program_cases() {
    const std::string open_error = "* \"INPUT\"\n# file open error(read)\n";
    const std::string no_header = "* \"INPUT\"\n# cannot read TrueType header\n";
    const std::string sheet_open_error = "# \"INPUT\": file open error(read)";
    return {
        {"mivo", MIVO_EXE, {"INPUT"}, 255, open_error, no_header},
        {"mivo -d", MIVO_EXE, {"INPUT", "-d"}, 255, open_error, no_header},
        {"mivo-prep", MIVO_PREP_EXE, {"INPUT"}, 1, "* \"INPUT\"\n# file open error(read)",
         "* \"INPUT\"\n# \"INPUT\": file read error"},
        {"mivo-sheet, the font", MIVO_SHEET_EXE, {"INPUT", "sample.zen"}, 1, sheet_open_error, sheet_open_error},
        {"mivo-sheet, a BTRON file", MIVO_SHEET_EXE, {"sample.ttf", "INPUT"}, 1, sheet_open_error,
         sheet_open_error},
    };
}

std::string with_input(std::string text, const std::string& input) {
    for (std::size_t at; (at = text.find("INPUT")) != std::string::npos;) text.replace(at, 5, input);
    return text;
}

TEST(UnendingInputs, EveryProgramRefusesAtOnceAndWritesNothing) {
    temp_dir dir;
    std::filesystem::copy_file(sample_font, dir.path + "/sample.ttf");
    ASSERT_EQ(run_mivo({"sample.ttf"}, dir.path).status, 0);
    ASSERT_EQ(::mkfifo((dir.path + "/fifo.ttf").c_str(), 0600), 0);
    const bound_socket socket(dir.path + "/socket.ttf");
    std::filesystem::create_directory(dir.path + "/fonts.d");
    const std::vector<std::string> before = names_in(dir.path);

    for (const program_case& c : program_cases()) {
        for (const std::string input : {"fifo.ttf", "socket.ttf", "/dev/zero", "fonts.d"}) {
            SCOPED_TRACE(std::string(c.what) + " on " + input);
            std::vector<std::string> args;
            for (const std::string& a : c.args) args.push_back(with_input(a, input));
            const run_result r = run_program(c.program, args, dir.path, 0, hang_guard_seconds);
            EXPECT_EQ(r.status, c.status);
            const std::string expected = with_input(input == "fonts.d" ? c.folder_out : c.out, input);
            if (c.program == MIVO_EXE) {
                EXPECT_EQ(r.out, expected);
            } else {
                EXPECT_TRUE(r.out.starts_with(expected)) << r.out;
                EXPECT_EQ(r.out.find('\n', expected.size() - 1), r.out.size() - 1) << r.out;
            }
            EXPECT_EQ(names_in(dir.path), before);
        }
    }
}

}  // namespace
}  // namespace mivo::test
