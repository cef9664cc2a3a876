#include "io/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

output_file::~output_file() { discard_output_file(*this); }

bool open_output_file(const std::string& target, output_file& out) {
    discard_output_file(out);
    std::vector<char> temp_name(target.begin(), target.end());
    for (const char c : std::string(".mivo-XXXXXX")) temp_name.push_back(c);
    temp_name.push_back('\0');
    const int fd = ::mkstemp(temp_name.data());
    if (fd < 0) return false;
    out.target = target;
    out.temp_path = temp_name.data();
    out.fd = fd;
    out.failed = ::fchmod(fd, output_file_mode(target)) != 0;
    return true;
}

bool write_output(output_file& out, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (!out.failed && size > 0) {
        const ssize_t written = out.fd < 0 ? -1 : ::write(out.fd, at, size);
        if (written <= 0) {
            out.failed = true;
            break;
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return !out.failed;
}

bool write_output_at(output_file& out, std::uint64_t offset, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (!out.failed && size > 0) {
        const ssize_t written = out.fd < 0 ? -1 : ::pwrite(out.fd, at, size, static_cast<off_t>(offset));
        if (written <= 0) {
            out.failed = true;
            break;
        }
        at += written;
        offset += static_cast<std::uint64_t>(written);
        size -= static_cast<std::size_t>(written);
    }
    return !out.failed;
}

commit_result commit_output_file(output_file& out) {
    bool written = !out.failed && out.fd >= 0;
    if (out.fd >= 0) written = (::close(out.fd) == 0) && written;
    out.fd = -1;
    if (!written) {
        discard_output_file(out);
        return commit_result::write_failed;
    }
    if (std::rename(out.temp_path.c_str(), out.target.c_str()) != 0) {
        discard_output_file(out);
        return commit_result::rename_failed;
    }
    out.temp_path.clear();
    return commit_result::committed;
}

void discard_output_file(output_file& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
    if (!out.temp_path.empty()) ::unlink(out.temp_path.c_str());
    out.temp_path.clear();
    out.failed = false;
}

}  // namespace mivo
