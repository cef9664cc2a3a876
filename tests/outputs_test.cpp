// What every program's outputs keep to: only a regular file is replaced,
// a run killed by a signal leaves no temporary file, and the longest
// name a folder takes can be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/font_builder.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

const std::string sample_font = MIVO_SOURCE_DIR "/samples/sample.ttf";

void copy_sample(const temp_dir& dir, const std::string& name) {
    fs::copy_file(sample_font, dir.path + "/" + name, fs::copy_options::overwrite_existing);
}

bool is_temporary(const std::string& name) { return name.find(".mivo-") != std::string::npos; }

std::vector<std::string> temporaries_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (is_temporary(e.path().filename())) names.push_back(e.path().filename());
    }
    return names;
}

// An output named by a FIFO or, through a link, by a device would turn
// it into a regular file: each program refuses it with its write error
// and the reason, and writes its other outputs.
TEST(Outputs, NoProgramReplacesASpecialFile) {
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        const char* special;  // the output's name, made a FIFO or a link to /dev/null
        bool fifo;
        int status;
        std::string out_line;
        std::string err;
    } cases[] = {
        {"mivo, .han a FIFO", MIVO_EXE, {"s.ttf"}, "s.han", true, 255,
         "# \"s.han\": file open error(write)\n", "mivo: cannot write \"s.han\": Not a regular file\n"},
        {"mivo, .zen a link to /dev/null", MIVO_EXE, {"s.ttf", "-gb"}, "s.zen", false, 255,
         "# \"s.zen\": file open error(write)\n", "mivo: cannot write \"s.zen\": Not a regular file\n"},
        {"mivo-prep -o FIFO", MIVO_PREP_EXE, {"s.ttf", "-o", "out.ttf"}, "out.ttf", true, 1,
         "# \"out.ttf\": file write error: Not a regular file\n", ""},
        {"mivo-prep, copy a link to /dev/null", MIVO_PREP_EXE, {"s.ttf"}, "s-bt.ttf", false, 1,
         "# \"s-bt.ttf\": file write error: Not a regular file\n", ""},
        {"mivo-sheet, picture a FIFO", MIVO_SHEET_EXE, {"s.ttf", "s.zen"}, "s.zen.png", true, 1,
         "# \"s.zen.png\": file open error(write): Not a regular file\n", ""},
        {"mivo-sheet --text, picture a link to /dev/null", MIVO_SHEET_EXE, {"s.ttf", "--text", "A"}, "s.text.png",
         false, 1, "# \"s.text.png\": file open error(write): Not a regular file\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        copy_sample(dir, "s.ttf");
        if (c.program == MIVO_SHEET_EXE) {
            ASSERT_EQ(run_mivo({"s.ttf"}, dir.path).status, 0);
        }
        const std::string special = dir.path + "/" + c.special;
        fs::remove(special);
        ASSERT_EQ(c.fifo ? ::mkfifo(special.c_str(), 0644) : ::symlink("/dev/null", special.c_str()), 0);
        const run_result r = run_program(c.program, c.args, dir.path, 0, 60);
        EXPECT_NE(r.out.find(c.out_line), std::string::npos) << r.out;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        const fs::file_status kept = fs::symlink_status(special);
        EXPECT_EQ(kept.type(), c.fifo ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_TRUE(temporaries_in(dir.path).empty());
    }
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// mivo with a FIFO as .han still writes the .zen: one file's fault does
// not stop the other.
TEST(Outputs, TheOtherOutputIsStillWritten) {
    const temp_dir dir;
    copy_sample(dir, "s.ttf");
    ASSERT_EQ(::mkfifo((dir.path + "/s.han").c_str(), 0644), 0);
    const run_result r = run_mivo({"s.ttf"}, dir.path);
    EXPECT_EQ(r.out, "* \"s.ttf\"\n* cmap format 4\n# \"s.han\": file open error(write)\n");
    EXPECT_EQ(fs::file_size(dir.path + "/s.zen"), 15932u);
}

// The temporary name is the output's with a suffix: for the longest name
// the folder takes (255 bytes), it is cut to fit, and the output is
// written under its own name.
TEST(Outputs, TheLongestNamesAreWritten) {
    const std::string stem(251, 'k');
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string font;    // the font's name in the folder
        std::string output;  // 255 bytes
    } cases[] = {
        {"mivo", MIVO_EXE, {stem}, stem, stem + ".zen"},
        {"mivo-prep", MIVO_PREP_EXE, {stem.substr(0, 248)}, stem.substr(0, 248), stem.substr(0, 248) + "-bt.ttf"},
        {"mivo-sheet", MIVO_SHEET_EXE, {"s.ttf", "s.zen"}, "s.ttf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        copy_sample(dir, c.font);
        std::string output = c.output;
        if (c.program == MIVO_SHEET_EXE) {
            ASSERT_EQ(run_mivo({"s.ttf"}, dir.path).status, 0);
            const std::string zen = std::string(247, 'k') + ".zen";
            fs::rename(dir.path + "/s.zen", dir.path + "/" + zen);
            output = zen + ".png";
            const run_result r = run_program(c.program, {"s.ttf", zen}, dir.path);
            EXPECT_EQ(r.status, 0) << r.out;
        } else {
            const run_result r = run_program(c.program, c.args, dir.path);
            EXPECT_EQ(r.status, 0) << r.out;
        }
        ASSERT_EQ(output.size(), 255u);
        EXPECT_TRUE(fs::is_regular_file(dir.path + "/" + output));
        EXPECT_TRUE(temporaries_in(dir.path).empty());
    }
}

// Starts `program` in `folder` and sends it `signal` as soon as a
// temporary file appears there; the wait status. With `ignored`, the
// program starts with the signal ignored, as under nohup.
int kill_when_writing(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                      int signal, bool ignored) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        ADD_FAILURE() << "inotify";
        return -1;
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        for (const int fd : {0, 1, 2}) dup2(null, fd);
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool sent = false;
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (!sent && event->len > 0 && is_temporary(event->name)) {
                kill(child, signal);
                sent = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return status;
}

// Killed while it writes, a program removes its temporary file and dies
// of the signal, as the shell expects; an ignored signal stays ignored.
// The copy of a 24 MB font and a sheet at 128 px take long enough for the
// signal to come while the temporary file is open.
TEST(Outputs, AKilledRunLeavesNoTemporaryFile) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/big.ttf",
                           full_font(cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})}), {}, {}, 24 << 20)));
    copy_sample(dir, "s.ttf");
    ASSERT_EQ(run_mivo({"s.ttf"}, dir.path).status, 0);
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string output;
    } programs[] = {
        {"mivo-prep", MIVO_PREP_EXE, {"big.ttf"}, "big-bt.ttf"},
        {"mivo-sheet", MIVO_SHEET_EXE, {"s.ttf", "s.zen", "-s", "128"}, "s.zen.png"},
    };
    for (const auto& p : programs) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            for (const bool ignored : {false, true}) {
                if (ignored && signal != SIGHUP) continue;
                SCOPED_TRACE(std::string(p.what) + " " + strsignal(signal) + (ignored ? ", ignored" : ""));
                fs::remove(dir.path + "/" + p.output);
                const int status = kill_when_writing(p.program, p.args, dir.path, signal, ignored);
                EXPECT_TRUE(temporaries_in(dir.path).empty());
                if (ignored) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                    EXPECT_TRUE(fs::exists(dir.path + "/" + p.output));
                } else {
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
                    EXPECT_FALSE(fs::exists(dir.path + "/" + p.output));
                }
            }
        }
    }
}

}  // namespace
}  // namespace mivo::test
