// Writing an output file safely: the bytes go to a temporary file in the
// target's folder, which is flushed to the disk and then replaces the
// target, only once every write, the flush and the close succeeded. A
// failure therefore never leaves a cut-off file and leaves an existing
// one as it was; after a power cut the target holds either its old bytes
// or the new ones, as far as the disk keeps what it reported flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/file_identity.h"

namespace mivo {

// An open file as the platform names it: a POSIX descriptor, or a
// Windows HANDLE's value.
using native_file = std::intptr_t;
constexpr native_file no_native_file = -1;

// An output file being written. Owns the temporary file until
// commit_output_file moves it into place; otherwise it is removed when
// the record goes.
struct output_file {
    std::string target;
    std::string temp_path;
    native_file file = no_native_file;
    std::uint64_t append_at = 0;  // where write_output appends
    bool failed = false;          // a write failed: the file will not be committed
    int error = 0;                // why the first failure failed (system_error.h), 0 if untold

    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();
};

// Creates the temporary file for `target`, with the permission bits the
// target has, less setuid, setgid and sticky (or those a new file would
// get). False when it cannot be created, or when `target` names anything
// but a regular file (a folder, a FIFO, a device), which is never
// replaced; the reason is in `out.error`.
bool open_output_file(const std::string& target, output_file& out);

// Appends `size` bytes; a failure is remembered in `out.failed`.
bool write_output(output_file& out, const void* data, std::size_t size);

// Writes `size` bytes at `offset`, for fields patched after the body
// (a directory, a checksum); a failure is remembered too.
bool write_output_at(output_file& out, std::uint64_t offset, const void* data, std::size_t size);

enum class commit_result {
    committed,
    write_failed,   // a write, the flush or the close failed; nothing was renamed
    rename_failed,  // the complete file could not be put in place
};

// Flushes and closes the temporary file and moves it over the target. On
// any failure the temporary file is removed, the target is untouched and
// `out.error` holds the reason.
commit_result commit_output_file(output_file& out);

// A file or folder that a killed run removes (POSIX: SIGTERM, SIGINT,
// SIGHUP), as it removes its temporary files, until it is kept; folders
// after files, so that they are empty by then. For the files of a folder
// that is not in place yet.
void remove_when_killed(const std::string& path, bool folder);
void keep_when_killed(const std::string& path);

// Removes the temporary file without touching the target.
void discard_output_file(output_file& out);

}  // namespace mivo
