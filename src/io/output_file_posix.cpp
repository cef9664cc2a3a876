#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "io/native_output.h"
#include "io/path_name.h"
#include "io/system_error.h"

namespace mivo {
namespace {

// Permissions the file would have if it were written in place: those of
// the file it replaces, or what a newly created file gets. Never setuid,
// setgid or sticky: a font's file is no program, and a link to one must
// not make one.
mode_t output_file_mode(const std::string& file_name) {
    struct stat existing {};
    if (::stat(file_name.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr char temporary_suffix[] = ".mivo-XXXXXX";

// The longest file name the target's folder takes.
std::size_t name_max_of(const std::string& target) {
    const std::string folder = folder_of(target);
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The temporary files and folders not yet renamed or removed, so that a
// run killed by a signal removes them before it dies. The handler may only
// read fixed storage: each slot is a path and a flag, filled with the
// signals blocked. This is the process's one table, shared by every run
// in it and by the threads of one (mivo-btron's faces), which take turns
// under `pending_lock`; each run empties the slots it filled.
struct pending_slot {
    char path[PATH_MAX];
    volatile std::sig_atomic_t used;  // 0 free, 1 a file, 2 a folder
};
pending_slot pending[48];
std::mutex pending_lock;

constexpr int removal_signals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t removal_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : removal_signals) sigaddset(&set, signal);
    return set;
}

// Keeps the removal signals out while a temporary file is created and
// noted, so that none is made and left unnoted.
struct signals_held {
    sigset_t before;
    signals_held() {
        const sigset_t set = removal_signal_set();
        pthread_sigmask(SIG_BLOCK, &set, &before);
    }
    ~signals_held() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
};

// Threads inside a section that makes a noted file or folder (or renames
// one), and whether a removal signal has come: the handler waits until no
// thread is inside, and a thread that would enter after it came waits for
// the end instead, so that nothing is made behind the handler's passes.
std::atomic<int> making{0};
volatile std::sig_atomic_t dying = 0;
static_assert(std::atomic<int>::is_always_lock_free);

struct making_section {
    signals_held held;  // the handler never runs on a thread inside
    making_section() {
        making.fetch_add(1);
        if (dying) {
            making.fetch_sub(1);
            for (;;) ::pause();
        }
    }
    ~making_section() { making.fetch_sub(1); }
    making_section(const making_section&) = delete;
    making_section& operator=(const making_section&) = delete;
};

// A path too long for a slot, or one past the table's slots, is written
// all the same, only not removed by a signal.
void note_pending(const char* path, std::sig_atomic_t kind = 1) {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) return;
    const std::lock_guard<std::mutex> hold(pending_lock);
    for (pending_slot& slot : pending) {
        if (slot.used) continue;
        std::memcpy(slot.path, path, length + 1);
        slot.used = kind;
        return;
    }
}

void forget_pending(const std::string& path) {
    const std::lock_guard<std::mutex> hold(pending_lock);
    for (pending_slot& slot : pending) {
        if (slot.used && path == slot.path) slot.used = 0;
    }
}

// Async-signal-safe: unlink, rmdir, nanosleep and raise only; the files
// first, so that their folders are empty. Other threads of the run go on
// meanwhile and may make a noted file or folder just after its pass: the
// passes repeat a millisecond apart until one finds nothing left, after
// at least one pause (a short while at most). SA_RESETHAND has put the
// default action back, which the raised signal takes once the handler
// returns.
void remove_pending_and_die(int signal) {
    dying = 1;
    const struct timespec pause {0, 1000000};
    for (int wait = 0; wait < 2000 && making.load() != 0; ++wait) ::nanosleep(&pause, nullptr);
    for (int pass = 0; pass < 50; ++pass) {
        bool found = false;
        for (const pending_slot& slot : pending) {
            if (slot.used == 1 && ::unlink(slot.path) == 0) found = true;
        }
        for (const pending_slot& slot : pending) {
            if (slot.used == 2 && (::rmdir(slot.path) == 0 || errno != ENOENT)) found = true;
        }
        if (!found && pass > 0) break;
        ::nanosleep(&pause, nullptr);
    }
    ::raise(signal);
}

}  // namespace

int output_target_refusal(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;  // a new file, or one to replace
    return S_ISDIR(st.st_mode) ? EISDIR : not_regular_file_error;
}

std::string temporary_name(const std::string& stem) {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string name = stem + ".mivo-";
    for (int i = 0; i < 6; ++i) name.push_back(letters[source() % (sizeof letters - 1)]);
    return name;
}

// The name is noted before the file exists, so that a signal handled by
// any thread, at any moment, finds it: a name noted for a file not made
// is only an unlink that fails.
bool create_temporary_beside(const std::string& target, std::string& temp_path, native_file& file,
                             bool& permissions_set) {
    const std::string stem = room_for_suffix(target, sizeof temporary_suffix - 1, name_max_of(target));
    const making_section making_it;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_name(stem);
        note_pending(name.c_str());
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            forget_pending(name);
            errno = error;
            if (error == EEXIST) continue;
            return false;
        }
        permissions_set = ::fchmod(fd, output_file_mode(target)) == 0;
        temp_path = name;
        file = fd;
        return true;
    }
    return false;
}

long long write_native_at(native_file file, std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::pwrite(static_cast<int>(file), data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        return written;
    }
}

// On Emscripten's in-memory file system there is no disk: both flushes
// do nothing there.
bool flush_native(native_file file) {
    for (;;) {
        if (::fsync(static_cast<int>(file)) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool close_native(native_file file) { return ::close(static_cast<int>(file)) == 0; }

// The rename is a change to the folder: flushing the folder keeps it. A
// folder that cannot be flushed (some file systems refuse) leaves the
// move done, as the rename already is.
bool replace_with(const std::string& temp_path, const std::string& target) {
    {
        const making_section making_it;
        if (std::rename(temp_path.c_str(), target.c_str()) != 0) return false;
        forget_pending(temp_path);
    }
    const std::string folder = folder_of(target);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        flush_native(fd);
        ::close(fd);
    }
    return true;
}

void remove_native(const std::string& path) {
    ::unlink(path.c_str());
    forget_pending(path);
}

void remove_when_killed(const std::string& path, bool folder) {
    const signals_held held;
    note_pending(path.c_str(), folder ? 2 : 1);
}

void keep_when_killed(const std::string& path) { forget_pending(path); }

bool make_noted_folder(const std::string& path) {
    const making_section making_it;
    note_pending(path.c_str(), 2);
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    const int error = errno;
    forget_pending(path);
    errno = error;
    return false;
}

// A signal that the run was started ignoring (nohup's SIGHUP) stays
// ignored.
void remove_temporaries_when_killed() {
    struct sigaction action {};
    action.sa_handler = remove_pending_and_die;
    action.sa_mask = removal_signal_set();
    action.sa_flags = SA_RESETHAND;
    for (const int signal : removal_signals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

}  // namespace mivo
