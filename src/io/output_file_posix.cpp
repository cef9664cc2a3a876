#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The temporary files not yet renamed or removed, so that a run killed by
// a signal removes them before it dies. The handler may only read fixed
// storage: each slot is a path and a flag, filled with the signals
// blocked. This is the process's one table, shared by every run in it;
// each run empties the slots it filled.
struct pending_slot {
    char path[PATH_MAX];
    volatile std::sig_atomic_t used;
};
pending_slot pending[8];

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
        sigprocmask(SIG_BLOCK, &set, &before);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
};

// A path too long for a slot, or a ninth file at once, is written all the
// same, only not removed by a signal.
void note_pending(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) return;
    for (pending_slot& slot : pending) {
        if (slot.used) continue;
        std::memcpy(slot.path, path, length + 1);
        slot.used = 1;
        return;
    }
}

void forget_pending(const std::string& path) {
    for (pending_slot& slot : pending) {
        if (slot.used && path == slot.path) slot.used = 0;
    }
}

// Async-signal-safe: unlink and raise only. SA_RESETHAND has put the
// default action back, which the raised signal takes once the handler
// returns.
void remove_pending_and_die(int signal) {
    for (const pending_slot& slot : pending) {
        if (slot.used) ::unlink(slot.path);
    }
    ::raise(signal);
}

}  // namespace

int output_target_refusal(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;  // a new file, or one to replace
    return S_ISDIR(st.st_mode) ? EISDIR : not_regular_file_error;
}

bool create_temporary_beside(const std::string& target, std::string& temp_path, native_file& file,
                             bool& permissions_set) {
    const std::string stem = room_for_suffix(target, sizeof temporary_suffix - 1, name_max_of(target));
    std::vector<char> temp_name(stem.begin(), stem.end());
    for (const char c : temporary_suffix) temp_name.push_back(c);  // with its '\0'
    const signals_held held;
    const int fd = ::mkstemp(temp_name.data());
    if (fd < 0) return false;
    note_pending(temp_name.data());
    permissions_set = ::fchmod(fd, output_file_mode(target)) == 0;
    temp_path = temp_name.data();
    file = fd;
    return true;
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
    if (std::rename(temp_path.c_str(), target.c_str()) != 0) return false;
    forget_pending(temp_path);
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
