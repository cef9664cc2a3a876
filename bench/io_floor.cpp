// The I/O of one conversion and nothing else: reads the offset table,
// the directory and the `name` and `cmap` tables of FONT, then writes
// output files of the sizes mivo writes in that mode, through a
// temporary file, a flush, a rename and a flush of the folder as mivo
// does. The bytes written carry no meaning. Usage: io_floor FONT [-gb|-ksc]
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flush_folder.h"

namespace {

unsigned be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
unsigned long be32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Reads the table tagged `tag` into a new buffer; false when missing.
bool read_table(std::FILE* f, const unsigned char* dir, unsigned n, const char* tag) {
    for (unsigned i = 0; i < n; ++i) {
        const unsigned char* e = dir + 16 * i;
        if (std::memcmp(e, tag, 4) != 0) continue;
        const unsigned long offset = be32(e + 8), size = be32(e + 12);
        auto* data = static_cast<unsigned char*>(std::malloc(size));
        const bool ok = data && std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
                        std::fread(data, 1, size, f) == size;
        std::free(data);
        return ok;
    }
    return false;
}

unsigned char zeros[17780];

// The temporary file, permissions, write, flush, close, rename and folder
// flush of one output.
bool write_output(const std::string& path, std::size_t size) {
    std::string temp = path + ".mivo-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && ::write(fd, zeros, 128) == 128 &&
              ::write(fd, zeros, size - 128) == static_cast<ssize_t>(size - 128);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) return false;
    flush_folder_of(path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) return 1;
    unsigned char header[12];
    if (std::fread(header, 1, 12, f) != 12) return 1;
    const unsigned n = be16(header + 4);
    auto* dir = static_cast<unsigned char*>(std::malloc(16 * n + 1));
    if (std::fread(dir, 1, 16 * n, f) != 16 * n) return 1;
    if (!read_table(f, dir, n, "name") || !read_table(f, dir, n, "cmap")) return 1;
    std::free(dir);
    std::fclose(f);

    const std::string font = argv[1];
    const std::size_t dot = font.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? font : font.substr(0, dot);
    const char* mode = argc > 2 ? argv[2] : "";
    bool ok;
    if (std::strcmp(mode, "-gb") == 0) {
        ok = write_output(base + ".zen", 16520);
    } else if (std::strcmp(mode, "-ksc") == 0) {
        ok = write_output(base + ".zen", 17780);
    } else {
        ok = write_output(base + ".han", 1040) && write_output(base + ".zen", 15932);
    }
    return ok ? 0 : 1;
}
