/*
 * Runs a program in a forked child and collects its two output streams and how it ended, next to
 * the file and folder helpers tests need around such runs. The run_mivo variants only choose
 * arguments for run_program. That prepares everything before the fork, lets the child redirect,
 * limit itself and exec, then drains both pipes before it waits for the child. A failed setup step
 * in the parent is recorded as a test failure, while one in the child shows as exit status 126 or
 * 127.
 */
#include "support/run_mivo.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace mivo::test {

bool write_file(const std::string& path, const byte_vector& data) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // The data goes out as one block, so a short write counts 0. Empty data is skipped because
    // fwrite returns 0 for a block of size 0.
    const bool written = data.empty() || std::fwrite(data.data(), data.size(), 1, file) == 1;
    // fclose comes first so that the file is closed even after a failed write; it also reports
    // errors met while flushing.
    return std::fclose(file) == 0 && written;
}

byte_vector read_file(const std::string& path) {
    byte_vector data;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // An unopenable file gives the same empty result as an empty one.
    if (file == nullptr) return data;
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    return data;
}

temp_dir::temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/mivo-test-XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable string. On failure path stays empty,
    // which tells the destructor there is nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    } else {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    }
}

temp_dir::~temp_dir() {
    if (path.empty()) return;
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing filesystem_error out of a
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

namespace {

// Who runs an unprivileged run, and what it runs where: the program and
// the folder are opened while the test can still reach them.
struct unprivileged_child {
    bool active = false;
    uid_t uid = 65534;
    gid_t gid = 65534;
    int program = -1;
    int folder = -1;

    unprivileged_child(bool wanted, const std::string& path, const std::string& cwd) {
        // A run that does not start as root stays inactive and keeps its own user, for whom
        // permissions already hold.
        if (!wanted || geteuid() != 0) return;
        if (const passwd* nobody = getpwnam("nobody")) {
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
        program = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        folder = open(cwd.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Set even if an open failed: the child then stops at fchdir or fexecve instead of running
        // the program as root.
        active = true;
        if (program < 0 || folder < 0) ADD_FAILURE() << "cannot open " << path << " or " << cwd;
    }
    ~unprivileged_child() {
        if (program >= 0) close(program);
        if (folder >= 0) close(folder);
    }
    unprivileged_child(const unprivileged_child&) = delete;
    unprivileged_child& operator=(const unprivileged_child&) = delete;

    // In the child: never returns. A failure says so on standard error,
    // where the test shows it.
    [[noreturn]] void exec(char* const* argv) const {
        // The order matters: setgroups and setgid need the privileges that setuid gives up. fchdir
        // comes last so that the folder's search permission is checked for the new user.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || fchdir(folder) != 0) {
            fail("cannot become nobody in the run's folder (can nobody search it?)\n", 126);
        }
        fexecve(program, argv, environ);
        fail("nobody cannot run the program (is it executable by others?)\n", 127);
    }
    [[noreturn]] static void fail(const char* why, int status) {
        const ssize_t ignored = write(STDERR_FILENO, why, std::strlen(why));
        (void)ignored;
        // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers inherited from the
        // test process.
        _exit(status);
    }
};

}  // namespace

run_result run_program(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                       std::uint64_t file_size_limit, unsigned guard_seconds, bool unprivileged) {
    run_result result;
    const unprivileged_child as_nobody(unprivileged, program, cwd);
    // Everything the child needs is built before fork: it only redirects,
    // changes folder and execs.
    std::vector<std::string> argv_strings{program};
    // All strings must be in place before their pointers are taken below, since a growing vector
    // moves them. argv_strings must also outlive the exec call.
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    if (pipe(err_pipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        close(out_pipe[0]);
        close(out_pipe[1]);
        return result;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        return result;
    }
    if (child == 0) {
        const int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) dup2(null_in, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        // The duplicates on standard output and error remain, so the pipes reach their end when
        // the program and its descendants have closed those.
        for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        if (!as_nobody.active && !cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        // The default action, whatever the test was started with: the
        // program itself must keep SIGXFSZ from killing it.
        std::signal(SIGXFSZ, SIG_DFL);
        if (file_size_limit != 0) {
            // Soft and hard limit are equal, so an unprivileged program cannot raise its own.
            // Output to the pipes is not subject to it.
            const rlimit limit{file_size_limit, file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        // A pending alarm survives exec.
        if (guard_seconds != 0) alarm(guard_seconds);
        if (as_nobody.active) as_nobody.exec(argv.data());
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's write ends must go, or read would never report the end and the loop below would
    // not finish.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Both pipes at once, so that a child filling one never waits on the other.
    pollfd pipes[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* into[2] = {&result.out, &result.err};
    char chunk[4096];
    int open_pipes = 2;
    while (open_pipes > 0) {
        // There is no timeout here; a hang is ended by the child's alarm, if a guard was set.
        if (poll(pipes, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // Only a pipe with an event is read, so read does not block on a quiet one. poll skips
            // negative descriptors, which is how a finished pipe is marked.
            if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
            const ssize_t got = read(pipes[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                into[i]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(pipes[i].fd);
                pipes[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& p : pipes) {
        if (p.fd >= 0) close(p.fd);
    }
    int wait_status = 0;
    // Waiting comes after draining, since a child blocked on a full pipe would never exit. A
    // signal that interrupts the wait only repeats it.
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return result;
        }
    }
    if (WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        // A run ended by SIGALRM, signal 14, gives -14, distinct from exit statuses, which are 0
        // to 255.
        result.status = -WTERMSIG(wait_status);
    }
    return result;
}

bool running_in_ci() {
    const char* ci = std::getenv("CI");
    // Only the exact text true counts; CI=1 does not.
    return ci != nullptr && std::string(ci) == "true";
}

run_result run_mivo(const std::vector<std::string>& args, const std::string& cwd) {
    return run_program(MIVO_EXE, args, cwd);
}

run_result run_mivo_unprivileged(const std::vector<std::string>& args, const std::string& cwd) {
    return run_program(MIVO_EXE, args, cwd, 0, 0, true);
}

run_result run_mivo_with_file_limit(const std::vector<std::string>& args, const std::string& cwd,
                                    std::uint64_t limit) {
    return run_program(MIVO_EXE, args, cwd, limit);
}

}  // namespace mivo::test
