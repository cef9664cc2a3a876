// The floors' last step of a safe replace, as mivo's: after the rename,
// the folder that holds `path` is flushed, so that the rename is kept.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

inline void flush_folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
