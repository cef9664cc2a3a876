// Folders of output: made under a temporary name, filled, then moved
// into place whole, so that a failure never leaves a half-made folder
// under its final name. A call that fails leaves its reason in errno
// (system_error.h).
#pragma once

#include <string>
#include <vector>

namespace mivo {

enum class path_kind { missing, folder, other };

// What `path` names, a link followed; `other` for anything that is not a
// folder (a file, a device), and for a name that cannot be looked up,
// which leaves the reason in errno.
path_kind kind_of_path(const std::string& path);

// Makes the folder `path`; false when it cannot (EEXIST when the name is
// taken).
bool make_folder(const std::string& path);

// Makes a new, empty folder named `target` + ".mivo-" + a few characters
// of its own, beside `target`, and gives its path.
bool make_temporary_folder(const std::string& target, std::string& temp_path);

// The names in folder `path`, without "." and ".."; `has_folders` tells
// whether any of them is a folder. False when it cannot be read.
bool folder_entries(const std::string& path, std::vector<std::string>& names, bool& has_folders);

// Moves the folder `from` to `to`, a name that must be free.
bool move_folder(const std::string& from, const std::string& to);

// Removes a file, or an empty folder; false when it cannot.
bool remove_file(const std::string& path);
bool remove_empty_folder(const std::string& path);

}  // namespace mivo
