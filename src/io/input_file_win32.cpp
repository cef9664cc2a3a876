#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include "io/input_file.h"
#include "io/wide_path.h"
#include "io/win32_error.h"

namespace mivo {
namespace {

// A handle that is closed when it goes.
struct query_handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    explicit query_handle(HANDLE h) : handle(h) {}
    query_handle(const query_handle&) = delete;
    query_handle& operator=(const query_handle&) = delete;
    ~query_handle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    bool open() const { return handle != INVALID_HANDLE_VALUE; }
};

// Opens `path` sharing everything, so that a file another program has
// open is still seen. Folders open too (backup semantics), so that they
// can be told apart; nothing here waits, not even on a pipe.
HANDLE open_shared(const std::string& path, DWORD access) {
    return CreateFileW(wide_path(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE handle_of(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

// The volume and file index that name a file, whatever link, letter case
// or short name reached it; false for anything but a file on a disk.
bool describe(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &info) != 0;
}

bool is_folder(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

file_identity identity_of(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

std::uint64_t size_of(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// The regular file's description, or false for a folder, a device or a
// path that does not open.
bool describe_regular(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return describe(handle, info) && !is_folder(info);
}

// The reason why `handle` gave no regular file, in errno: the open's
// own, or EISDIR for a folder.
void note_not_regular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
    if (handle == INVALID_HANDLE_VALUE) {
        set_errno_from_win32();
    } else if (is_folder(info)) {
        errno = EISDIR;
    }
}

// The NUL stream that stands in for a folder (open_input_stream refuses
// every other device): reading it fails as reading a folder does on POSIX.
void note_folder_stand_in(std::FILE* stream) {
    if (GetFileType(handle_of(stream)) == FILE_TYPE_CHAR) errno = EISDIR;
}

}  // namespace

file_handle open_input_stream(const std::string& path) {
    // A folder opens as an empty stream, as it does on POSIX, where only
    // reading it fails: the programs then say what they say there. A pipe,
    // a console or a device is refused before a byte is waited for.
    query_handle file(open_shared(path, GENERIC_READ));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe(file.handle, info)) {
        if (file.handle == INVALID_HANDLE_VALUE) set_errno_from_win32();
        return nullptr;
    }
    if (is_folder(info)) return file_handle(_wfopen(L"NUL", L"rb"));
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file.handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) return nullptr;
    file.handle = INVALID_HANDLE_VALUE;  // the descriptor owns it now
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (stream == nullptr) _close(descriptor);
    return file_handle(stream);
}

long long regular_file_size(std::FILE* stream) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe_regular(handle_of(stream), info)) {
        note_folder_stand_in(stream);
        return -1;
    }
    return static_cast<long long>(size_of(info));
}

bool read_stream(std::FILE* stream, std::span<std::uint8_t> into) {
    const bool read = std::fread(into.data(), 1, into.size(), stream) == into.size();
    if (!read) note_folder_stand_in(stream);
    return read;
}

// Through the stream itself, then back to where it was: the stream's
// buffer and the handle's position stay in step.
bool read_stream_at(std::FILE* stream, std::uint64_t offset, std::span<std::uint8_t> into) {
    const long long position = _ftelli64(stream);
    if (position < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    bool read = _fseeki64(stream, static_cast<long long>(offset), SEEK_SET) == 0 &&
                std::fread(into.data(), 1, into.size(), stream) == into.size();
    read = _fseeki64(stream, position, SEEK_SET) == 0 && read;
    if (!read) note_folder_stand_in(stream);
    return read;
}

file_identity identity_of_stream(std::FILE* stream) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe(handle_of(stream), info)) return {};
    return identity_of(info);
}

bool is_same_file(const std::string& path, const file_identity& font) {
    if (!font.known) return false;
    const query_handle file(open_shared(path, 0));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe(file.handle, info)) return false;
    const file_identity id = identity_of(info);
    return id.device == font.device && id.inode == font.inode;
}

bool is_regular_file(const std::string& path) {
    const query_handle file(open_shared(path, 0));
    BY_HANDLE_FILE_INFORMATION info{};
    return describe_regular(file.handle, info);
}

bool identify_regular_file(const std::string& path, file_identity& id) {
    id = {};
    const query_handle file(open_shared(path, 0));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe_regular(file.handle, info)) {
        note_not_regular(file.handle, info);
        return false;
    }
    id = identity_of(info);
    return true;
}

bool read_regular_file(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data,
                       std::uint64_t& file_size) {
    data.clear();
    file_size = 0;
    const query_handle file(open_shared(path, GENERIC_READ));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!describe_regular(file.handle, info)) {
        note_not_regular(file.handle, info);
        return false;
    }
    data.resize(limit);
    std::size_t got = 0;
    bool failed = false;
    while (got < data.size()) {
        const std::size_t left = data.size() - got;
        const DWORD ask = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (ReadFile(file.handle, data.data() + got, ask, &n, nullptr) == 0) {
            set_errno_from_win32();
            failed = true;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    data.resize(got);
    file_size = size_of(info);
    return !failed;
}

}  // namespace mivo
