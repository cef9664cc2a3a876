#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "io/native_output.h"
#include "io/path_name.h"

namespace mivo {
namespace {

// Permissions the file would have if it were written in place: those of
// the file it replaces, or what a newly created file gets.
mode_t output_file_mode(const std::string& file_name) {
    struct stat existing {};
    if (::stat(file_name.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool create_temporary_beside(const std::string& target, std::string& temp_path, native_file& file,
                             bool& permissions_set) {
    std::vector<char> temp_name(target.begin(), target.end());
    for (const char c : std::string(".mivo-XXXXXX")) temp_name.push_back(c);
    temp_name.push_back('\0');
    const int fd = ::mkstemp(temp_name.data());
    if (fd < 0) return false;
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
    const std::string folder = folder_of(target);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        flush_native(fd);
        ::close(fd);
    }
    return true;
}

void remove_native(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace mivo
