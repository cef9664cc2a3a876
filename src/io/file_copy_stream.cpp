// Through a buffer: Windows, and Emscripten's file system, which have no
// copy between files in their kernel that we reach.
#include <cerrno>
#include <vector>

#include "io/file_copy.h"
#include "io/input_file.h"

namespace mivo {

file_copy_result copy_whole_file(std::FILE* from, std::uint64_t size, output_file& out) {
    std::vector<std::uint8_t> buffer(1 << 20);
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t piece = static_cast<std::size_t>(size - at < buffer.size() ? size - at : buffer.size());
        errno = 0;
        if (!read_stream_at(from, at, {buffer.data(), piece})) return file_copy_result::read_failed;
        if (!write_output(out, buffer.data(), piece)) return file_copy_result::write_failed;
        at += piece;
    }
    return file_copy_result::copied;
}

}  // namespace mivo
