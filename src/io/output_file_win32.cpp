#include <windows.h>

#include <cstdio>

#include "io/native_output.h"
#include "io/path_name.h"
#include "io/system_error.h"
#include "io/wide_path.h"
#include "io/win32_error.h"

namespace mivo {
namespace {

HANDLE handle_of(native_file file) { return reinterpret_cast<HANDLE>(file); }

// ".mivo-", then at most 8 digits of the process id, 6 of the tick
// count and 2 of the try number.
constexpr std::size_t longest_suffix = 22;
constexpr std::size_t longest_name = 255;  // UTF-16 units, on NTFS and FAT alike

// A name for the next try: the tick count and process id keep two runs
// apart, the try number one run's attempts. The target's name is cut so
// that the temporary one fits wherever the target's does.
std::string temporary_name(const std::string& target, unsigned attempt) {
    LARGE_INTEGER tick{};
    QueryPerformanceCounter(&tick);
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".mivo-%lx%llx%x", GetCurrentProcessId(),
                  static_cast<unsigned long long>(tick.QuadPart) & 0xFFFFFF, attempt % 0x100);
    return room_for_suffix(target, longest_suffix, longest_name) + suffix;
}

// Windows drops a trailing dot or space of each name ("x.ttf." is written
// as x.ttf), and reads a ':' after the drive as a stream of a file
// ("ipag.ttf::$DATA" is the font's own bytes): the file written would not
// be the one named.
bool windows_would_change(const std::string& target) {
    std::size_t at = 0;
    if (target.rfind("\\\\?\\", 0) == 0 || target.rfind("\\\\.\\", 0) == 0) at = 4;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (target.size() >= at + 2 && letter(target[at]) && target[at + 1] == ':') at += 2;
    if (target.find(':', at) != std::string::npos) return true;
    std::size_t start = at;
    while (start <= target.size()) {
        std::size_t end = target.find_first_of("\\/", start);
        if (end == std::string::npos) end = target.size();
        const std::string name = target.substr(start, end - start);
        if (!name.empty() && name != "." && name != ".." && (name.back() == '.' || name.back() == ' ')) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// A device (NUL, CON) or a pipe is refused, as a folder is.
int output_target_refusal(const std::string& target) {
    if (windows_would_change(target)) return EINVAL;
    const HANDLE handle = CreateFileW(wide_path(target).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;  // a new file, or its creation says why not
    BY_HANDLE_FILE_INFORMATION info{};
    int refusal = 0;
    if (GetFileType(handle) != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info) == 0) {
        refusal = not_regular_file_error;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        refusal = EISDIR;
    }
    CloseHandle(handle);
    return refusal;
}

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

// Windows has no signals that end a run half-way and let it clean up.
void remove_when_killed(const std::string&, bool) {}
void keep_when_killed(const std::string&) {}

}  // namespace mivo
