#include <unistd.h>

#include <cerrno>
#include <vector>

#include "io/file_copy.h"
#include "io/input_file.h"

namespace mivo {
namespace {

// Through our memory, where the kernel cannot copy between the two.
file_copy_result copy_by_reading(std::FILE* from, std::uint64_t at, std::uint64_t size, output_file& out) {
    std::vector<std::uint8_t> buffer(1 << 20);
    while (at < size) {
        const std::size_t piece = static_cast<std::size_t>(size - at < buffer.size() ? size - at : buffer.size());
        errno = 0;
        if (!read_stream_at(from, at, {buffer.data(), piece})) return file_copy_result::read_failed;
        if (!write_output_at(out, at, buffer.data(), piece)) return file_copy_result::write_failed;
        at += piece;
    }
    out.append_at = size;
    return file_copy_result::copied;
}

}  // namespace

file_copy_result copy_whole_file(std::FILE* from, std::uint64_t size, output_file& out) {
    std::uint64_t at = 0;
    // The kernel copies within a file system, or refuses (another file
    // system, an old kernel): then the rest goes through memory.
    while (at < size && !out.failed) {
        off_t in_at = static_cast<off_t>(at), out_at = static_cast<off_t>(at);
        const ssize_t copied = ::copy_file_range(fileno(from), &in_at, static_cast<int>(out.file), &out_at,
                                                 static_cast<std::size_t>(size - at), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;
        at += static_cast<std::uint64_t>(copied);
    }
    return copy_by_reading(from, at, size, out);
}

}  // namespace mivo
