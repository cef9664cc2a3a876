#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "io/folder.h"
#include "io/native_output.h"

namespace mivo {

path_kind kind_of_path(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? path_kind::missing : path_kind::other;
    return S_ISDIR(st.st_mode) ? path_kind::folder : path_kind::other;
}

bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

// Noted before it exists, as a temporary file is, so that a killed run
// removes it whichever thread the signal finds; made with the permissions
// mkdir gives a folder.
bool make_temporary_folder(const std::string& target, std::string& temp_path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_name(target);
        if (make_noted_folder(name)) {
            temp_path = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool folder_entries(const std::string& path, std::vector<std::string>& names, bool& has_folders) {
    names.clear();
    has_folders = false;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return false;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (kind_of_path(path + "/" + name) == path_kind::folder) has_folders = true;
        names.push_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(folder);
    errno = error;
    return error == 0;
}

// rename() would also replace an empty folder at `to`: refused first.
bool move_folder(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool remove_empty_folder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

}  // namespace mivo
