// cp with the flushes of a safe replace: copies FROM to a temporary file
// beside TO the way cp does (copy_file_range, else read and write),
// flushes it, renames it over TO and flushes the folder, as mivo-prep
// does with its copy. The floor for a copy of the same size.
// Usage: copy_floor FROM TO
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flush_folder.h"

namespace {

bool copy_bytes(int from, int to, off_t size) {
    off_t left = size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
        if (n <= 0) break;
        left -= n;
    }
    if (left == 0) return true;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0 || ::write(to, buffer.data(), static_cast<std::size_t>(n)) != n) return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string target = argv[2];
    const int from = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (from < 0 || ::fstat(from, &st) != 0) return 1;
    std::string temp = target + ".mivo-XXXXXX";
    const int to = ::mkstemp(temp.data());
    if (to < 0) return 1;
    bool ok = ::fchmod(to, 0644) == 0 && copy_bytes(from, to, st.st_size) && ::fsync(to) == 0;
    ok = ::close(to) == 0 && ok;
    ::close(from);
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) return 1;
    flush_folder_of(target);
    return 0;
}
