#include <windows.h>

#include <cstdio>

#include "io/native_output.h"
#include "io/wide_path.h"
#include "io/win32_error.h"

namespace mivo {
namespace {

HANDLE handle_of(native_file file) { return reinterpret_cast<HANDLE>(file); }

// A name for the next try: the tick count and process id keep two runs
// apart, the try number one run's attempts.
std::string temporary_name(const std::string& target, unsigned attempt) {
    LARGE_INTEGER tick{};
    QueryPerformanceCounter(&tick);
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".mivo-%lx%llx%x", GetCurrentProcessId(),
                  static_cast<unsigned long long>(tick.QuadPart) & 0xFFFFFF, attempt);
    return target + suffix;
}

}  // namespace

// Windows gives the new file the folder's inherited permissions; the
// target's own, like its read-only attribute, are not carried over.
bool create_temporary_beside(const std::string& target, std::string& temp_path, native_file& file,
                             bool& permissions_set) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_name(target, attempt);
        // No sharing: nothing else reads a half-written file.
        const HANDLE handle = CreateFileW(wide_path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp_path = name;
            file = reinterpret_cast<native_file>(handle);
            permissions_set = true;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            errno = errno_from_win32(error);
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

long long write_native_at(native_file file, std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (WriteFile(handle_of(file), data, ask, &written, &at) == 0) {
        set_errno_from_win32();
        return -1;
    }
    return written;
}

bool flush_native(native_file file) {
    if (FlushFileBuffers(handle_of(file)) != 0) return true;
    set_errno_from_win32();
    return false;
}

bool close_native(native_file file) {
    if (CloseHandle(handle_of(file)) != 0) return true;
    set_errno_from_win32();
    return false;
}

// Replaces the target whole. The file's bytes were flushed before the
// move; the move itself changes the folder, which Windows gives no call
// to flush: a power cut right after it may undo the move, leaving the
// old file whole. Write-through matters only when the move has to copy
// the file, across volumes.
bool replace_with(const std::string& temp_path, const std::string& target) {
    if (MoveFileExW(wide_path(temp_path).c_str(), wide_path(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    set_errno_from_win32();
    return false;
}

void remove_native(const std::string& path) { DeleteFileW(wide_path(path).c_str()); }

}  // namespace mivo
