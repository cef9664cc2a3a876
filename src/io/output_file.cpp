/*
 * Drives one output from opening to commit or discard, keeping its state in the output_file
 * record. Writes go to the temporary file, and the first failure sets `failed`, after which later
 * writes do nothing and the commit refuses. The destructor discards whatever was not committed.
 */
#include "io/output_file.h"

#include <cerrno>

#include "io/native_output.h"

namespace mivo {

output_file::~output_file() { discard_output_file(*this); }

bool open_output_file(const std::string& target, output_file& out) {
    // A record used again first gives up its unfinished temporary file.
    discard_output_file(out);
    std::string temp_path;
    native_file file = no_native_file;
    bool permissions_set = false;
    errno = 0;
    if (const int refusal = output_target_refusal(target); refusal != 0) {
        out.error = refusal;
        return false;
    }
    errno = 0;
    if (!create_temporary_beside(target, temp_path, file, permissions_set)) {
        out.error = errno;
        return false;
    }
    out.target = target;
    out.temp_path = temp_path;
    out.file = file;
    out.append_at = 0;
    // Opening still succeeds when the permissions could not be set, but the record starts as
    // failed, so writes return false and the commit ends in write_failed.
    out.failed = !permissions_set;
    out.error = permissions_set ? 0 : errno;
    return true;
}

bool write_output_at(output_file& out, std::uint64_t offset, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    // A write may take only part: if 60 of 100 bytes go out, the next round writes 40 at an offset
    // 60 further on.
    while (!out.failed && size > 0) {
        errno = 0;
        const long long written = out.file == no_native_file ? -1 : write_native_at(out.file, offset, at, size);
        if (written <= 0) {
            out.failed = true;
            out.error = written == 0 || errno == 0 ? ENOSPC : errno;  // nothing written: no room
            break;
        }
        at += written;
        offset += static_cast<std::uint64_t>(written);
        size -= static_cast<std::size_t>(written);
    }
    return !out.failed;
}

// Appends where the last append ended; patches at an offset leave that
// place alone.
bool write_output(output_file& out, const void* data, std::size_t size) {
    const bool written = write_output_at(out, out.append_at, data, size);
    if (written) out.append_at += size;
    return written;
}

commit_result commit_output_file(output_file& out) {
    bool written = !out.failed && out.file != no_native_file;
    errno = 0;
    if (written && !flush_native(out.file)) {
        written = false;
        out.error = errno;
    }
    errno = 0;
    // The close comes before the test of `written`, so the file is closed even after a failure,
    // while the earlier reason stays in `error`.
    if (out.file != no_native_file && !close_native(out.file) && written) {
        written = false;
        out.error = errno;
    }
    out.file = no_native_file;
    // The reason is kept: discarding does not clear it.
    const int error = out.error;
    if (!written) {
        discard_output_file(out);
        out.error = error;
        return commit_result::write_failed;
    }
    errno = 0;
    if (!replace_with(out.temp_path, out.target)) {
        // Saved at once, as closing or removing files in the discard may change errno.
        const int rename_error = errno;
        discard_output_file(out);
        out.error = rename_error;
        return commit_result::rename_failed;
    }
    // With the path emptied, the destructor has nothing left to remove.
    out.temp_path.clear();
    return commit_result::committed;
}

void discard_output_file(output_file& out) {
    // Closed before it is removed, since Windows may refuse to delete an open file. A second call
    // finds neither file nor path and only resets the fields.
    if (out.file != no_native_file) close_native(out.file);
    out.file = no_native_file;
    if (!out.temp_path.empty()) remove_native(out.temp_path);
    out.temp_path.clear();
    out.failed = false;
    out.append_at = 0;
}

}  // namespace mivo
