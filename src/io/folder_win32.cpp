/*
 * Carries out the folder calls through the wide-character Windows API, turning each path with
 * wide_path first. Windows reports a failure through GetLastError, so the failing branches
 * translate that code into errno, which callers read. A folder is made under a temporary name,
 * filled by the caller, then moved to its final one.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "io/folder.h"
#include "io/wide_path.h"
#include "io/win32_error.h"

namespace mivo {

path_kind kind_of_path(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing parent folder counts as missing too, and errno is left alone in both cases;
        // other failures give `other` with a reason.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return path_kind::missing;
        errno = errno_from_win32(error);
        return path_kind::other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? path_kind::folder : path_kind::other;
}

bool make_folder(const std::string& path) {
    if (CreateDirectoryW(wide_path(path).c_str(), nullptr) != 0) return true;
    set_errno_from_win32();
    return false;
}

// The tick count and process id keep two runs apart, the try number one
// run's attempts.
bool make_temporary_folder(const std::string& target, std::string& temp_path) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        LARGE_INTEGER tick{};
        QueryPerformanceCounter(&tick);
        char suffix[40];
        // The mask keeps the low 24 bits of the tick, at most six hex digits, so the suffix fits
        // its 40 bytes.
        std::snprintf(suffix, sizeof suffix, ".mivo-%lx%llx%x", GetCurrentProcessId(),
                      static_cast<unsigned long long>(tick.QuadPart) & 0xFFFFFF, attempt);
        const std::string name = target + suffix;
        if (CreateDirectoryW(wide_path(name).c_str(), nullptr) != 0) {
            temp_path = name;
            return true;
        }
        // Only a taken name is worth another try; a missing parent or a denied access would fail
        // the same way each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            set_errno_from_win32();
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

bool folder_entries(const std::string& path, std::vector<std::string>& names, bool& has_folders) {
    names.clear();
    has_folders = false;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wide_path(path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        set_errno_from_win32();
        return false;
    }
    do {
        const std::wstring wide(found.cFileName);
        const std::string name = utf8_from_utf16(std::u16string(wide.begin(), wide.end()));
        // In a do-while, `continue` goes to the condition, so the search still moves on to the
        // next entry.
        if (name == "." || name == "..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) has_folders = true;
        names.push_back(name);
    } while (FindNextFileW(search, &found) != 0);
    // Read before FindClose, which may change it. The loop also ends when the search breaks off,
    // and only ERROR_NO_MORE_FILES means the list is whole; otherwise `names` holds just a part.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        errno = errno_from_win32(error);
        return false;
    }
    return true;
}

// Without MOVEFILE_REPLACE_EXISTING: a taken name is refused.
bool move_folder(const std::string& from, const std::string& to) {
    if (MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(), 0) != 0) return true;
    set_errno_from_win32();
    return false;
}

bool remove_file(const std::string& path) {
    if (DeleteFileW(wide_path(path).c_str()) != 0) return true;
    set_errno_from_win32();
    return false;
}

bool remove_empty_folder(const std::string& path) {
    if (RemoveDirectoryW(wide_path(path).c_str()) != 0) return true;
    set_errno_from_win32();
    return false;
}

}  // namespace mivo
