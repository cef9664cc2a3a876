#include "btron/font_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <algorithm>

namespace mivo {
namespace {

// Writes all of `size` bytes; false on any failure.
bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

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

int write_fontfile(const std::string& file_name, const btronfontheader& header, const btroncmaptable& block,
                   std::uint32_t block_size) {
    std::vector<char> temp_name(file_name.begin(), file_name.end());
    for (char c : std::string_view(".mivo-XXXXXX")) temp_name.push_back(c);
    temp_name.push_back('\0');
    const int fd = ::mkstemp(temp_name.data());
    if (fd < 0) {
        std::printf("# \"%s\": file open error(write)\n", file_name.c_str());
        return -1;
    }
    const std::size_t block_bytes = std::min<std::size_t>(block_size, block.size);
    bool written = ::fchmod(fd, output_file_mode(file_name)) == 0 && write_all(fd, header.bytes.data(), header.bytes.size()) &&
                   write_all(fd, block.data.get(), block_bytes);
    written = (::close(fd) == 0) && written;
    if (!written) {
        ::unlink(temp_name.data());
        std::printf("# \"%s\": file write error\n", file_name.c_str());
        return -1;
    }
    if (std::rename(temp_name.data(), file_name.c_str()) != 0) {
        ::unlink(temp_name.data());
        std::printf("# \"%s\": file open error(write)\n", file_name.c_str());
        return -1;
    }
    return 0;
}

}  // namespace mivo
