/*
 * Tells regular files from folders and other kinds with stat or fstat, and reads them through
 * stdio or a bare descriptor. Functions that open a path do so without blocking and check the type
 * on the open descriptor, so the file checked is the file used. A stream from open_input_stream
 * then serves the size, identity and read functions, which mostly reach its descriptor through
 * fileno.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/input_file.h"

namespace mivo {
namespace {

file_identity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
}

// A folder's reason, where only a regular file is read.
void note_not_regular(const struct stat& st) {
    // After a failed fstat the zeroed st is no folder, so the errno of that call stays.
    if (S_ISDIR(st.st_mode)) errno = EISDIR;
}

// Non-blocking, so that a FIFO given by mistake is refused, not waited on.
int open_without_waiting(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

}  // namespace

// Only a regular file is read. A folder opens as fopen opens it, so that
// reading it fails as it always did; anything else (a FIFO, a socket, a
// device) is closed again before a byte is waited for.
file_handle open_input_stream(const std::string& path) {
    const int fd = open_without_waiting(path);
    if (fd < 0) return nullptr;
    struct stat st {};
    const bool readable = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    // -1 also marks a refused type, so every refusal shares the one close below.
    const int flags = readable ? ::fcntl(fd, F_GETFL) : -1;
    // O_NONBLOCK served only the open; clearing it gives the stream ordinary blocking reads and
    // keeps the other flags.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "rb");
    // The stream owns fd only once fdopen succeeds; until then it must be closed here.
    if (stream == nullptr) ::close(fd);
    return file_handle(stream);
}

long long regular_file_size(std::FILE* stream) {
    struct stat st {};
    if (::fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) {
        note_not_regular(st);
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

bool read_stream(std::FILE* stream, std::span<std::uint8_t> into) {
    return std::fread(into.data(), 1, into.size(), stream) == into.size();
}

bool read_stream_at(std::FILE* stream, std::uint64_t offset, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        // pread may give less than asked: with 100 bytes wanted and 60 got, the next call asks for
        // 40 at offset + 60.
        const ssize_t got =
            ::pread(fileno(stream), into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the end of the file, a short read that leaves errno alone.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

file_identity identity_of_stream(std::FILE* stream) {
    struct stat st {};
    if (::fstat(fileno(stream), &st) != 0) return {};
    return identity_of(st);
}

bool is_same_file(const std::string& path, const file_identity& font) {
    struct stat st {};
    // Inode numbers repeat across devices, so both parts must match.
    return font.known && ::stat(path.c_str(), &st) == 0 && identity_of(st).device == font.device &&
           identity_of(st).inode == font.inode;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool identify_regular_file(const std::string& path, file_identity& id) {
    id = {};
    const int fd = open_without_waiting(path);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (regular) id = identity_of(st);
    if (!regular) note_not_regular(st);
    return regular;
}

bool read_regular_file(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data,
                       std::uint64_t& file_size) {
    data.clear();
    file_size = 0;
    const int fd = open_without_waiting(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        note_not_regular(st);
        return false;
    }
    data.resize(limit);
    std::size_t got = 0;
    bool failed = false;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // close may overwrite errno, so the reason of a failed read is carried past it.
    const int error = errno;
    ::close(fd);
    errno = error;
    data.resize(got);
    // The whole size, whatever was read: a limit of 12 on a 5000-byte file gives 12 bytes in data
    // and 5000 here.
    file_size = static_cast<std::uint64_t>(st.st_size);
    return !failed;
}

}  // namespace mivo
