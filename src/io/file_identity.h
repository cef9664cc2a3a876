// Which file a path or an open file is, so that no output replaces the
// file being read, whatever link or spelling names it.
#pragma once

#include <cstdint>
#include <string>

namespace mivo {

// A device (or volume) and the file's number on it.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;
};

// True when `path` names the file `font` identifies (through any link).
bool is_same_file(const std::string& path, const file_identity& font);

}  // namespace mivo
