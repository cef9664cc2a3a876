// Runs two commands A and B alternately N times each (A, B, A, B, ...)
// so that both see the same machine state, and prints for each the
// median, minimum and maximum wall time (fork to reaped exit), the peak
// resident set size reported by wait4, and the bytes it wrote.
//
// Usage: alternate_runs [--pipe] [--warmup K] N -- A [ARGS...] [-- B [ARGS...]]
//   --pipe    standard output goes to a pipe this program drains (by
//             default it goes to /dev/null); standard input is /dev/null.
//   --warmup  K unmeasured runs of each first (default 3).
// Prints lines "A median_us=... min_us=... max_us=... maxrss_kb=...
// bytes=...", the same for B, then "ratio=" (A median / B median) and
// "runner_maxrss_kb=", this program's own peak, to show that the
// children's figures are their own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

struct sample {
    double wall_us;
    long maxrss_kb;
    long long bytes;
};

double now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

sample run_once(char* const* argv, bool pipe_out) {
    int fds[2] = {-1, -1};
    if (pipe_out && ::pipe(fds) != 0) fail("pipe");
    const double start = now_us();
    const pid_t pid = ::fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        if (pipe_out) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
        } else {
            ::dup2(null_fd, 1);
        }
        ::close(null_fd);
        ::execvp(argv[0], argv);
        std::perror(argv[0]);
        ::_exit(127);
    }
    long long bytes = 0;
    if (pipe_out) {
        ::close(fds[1]);
        static char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got < 0) fail("read");
            if (got == 0) break;
            bytes += got;
        }
        ::close(fds[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) fail("wait4");
    const double end = now_us();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: exit status %d\n", argv[0], WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        std::exit(2);
    }
    return {end - start, usage.ru_maxrss, bytes};
}

template <class T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const char* name, const std::vector<sample>& s) {
    std::vector<double> wall;
    std::vector<long> rss;
    for (const sample& x : s) wall.push_back(x.wall_us), rss.push_back(x.maxrss_kb);
    std::printf("%s median_us=%.1f min_us=%.1f max_us=%.1f maxrss_kb=%ld bytes=%lld\n", name, median(wall),
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                median(rss), s.back().bytes);
}

double median_wall(const std::vector<sample>& s) {
    std::vector<double> wall;
    for (const sample& x : s) wall.push_back(x.wall_us);
    return median(wall);
}

}  // namespace

int main(int argc, char** argv) {
    bool pipe_out = false;
    int warmup = 3;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-' && argv[i][2] != '\0'; ++i) {
        if (std::strcmp(argv[i], "--pipe") == 0) {
            pipe_out = true;
        } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
        std::fprintf(stderr, "usage: alternate_runs [--pipe] [--warmup K] N -- A [ARGS...] [-- B [ARGS...]]\n");
        return 2;
    }
    const int n = std::atoi(argv[i]);
    // Split the commands in place at the second "--".
    char** a = argv + i + 2;
    char** b = nullptr;
    for (char** p = a; *p; ++p) {
        if (std::strcmp(*p, "--") == 0) {
            *p = nullptr;
            b = p + 1;
            break;
        }
    }
    if (n <= 0 || !a[0] || (b && !b[0])) return 2;

    for (int k = 0; k < warmup; ++k) {
        run_once(a, pipe_out);
        if (b) run_once(b, pipe_out);
    }
    std::vector<sample> sa, sb;
    sa.reserve(n), sb.reserve(n);
    for (int k = 0; k < n; ++k) {
        sa.push_back(run_once(a, pipe_out));
        if (b) sb.push_back(run_once(b, pipe_out));
    }
    report("A", sa);
    if (b) {
        report("B", sb);
        std::printf("ratio=%.3f\n", median_wall(sa) / median_wall(sb));
    }
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("runner_maxrss_kb=%ld\n", self.ru_maxrss);
    return 0;
}
