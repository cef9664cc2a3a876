// What each platform's file provides for output files: the few calls
// that differ. output_file.cpp builds the safe write on top of them.
// A call that fails leaves its reason in errno (system_error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/output_file.h"

namespace mivo {

// Why `target` may not be written, before anything is: 0 when it may (a
// regular file, or no file yet), EISDIR for a folder,
// not_regular_file_error for a FIFO, a socket or a device (replacing one
// would destroy it), and on Windows EINVAL for a name that Windows would
// change or that names a stream. A symbolic link is followed.
int output_target_refusal(const std::string& target);

// Creates a new, empty temporary file in `target`'s folder, with the
// permissions the target has (or a new file would get), and gives its
// path and open file. False when it cannot be created; a file whose
// permissions could not be set is created, but must not be committed.
bool create_temporary_beside(const std::string& target, std::string& temp_path, native_file& file,
                             bool& permissions_set);

// Writes up to `size` bytes at `offset`; the count written, or -1.
long long write_native_at(native_file file, std::uint64_t offset, const std::uint8_t* data, std::size_t size);

// Puts the file's bytes on the disk, so that a power cut after the move
// cannot leave the target empty; false when the flush fails.
bool flush_native(native_file file);

// Closes the file; false when the close reports an error.
bool close_native(native_file file);

// Moves the closed file `temp_path` over `target`, replacing it whole,
// and puts the move itself on the disk where the platform lets it.
bool replace_with(const std::string& temp_path, const std::string& target);

void remove_native(const std::string& path);

// POSIX: `stem` + ".mivo-" + six letters or digits of chance, the name
// of a temporary file or folder.
std::string temporary_name(const std::string& stem);

// POSIX: a run killed by SIGTERM, SIGINT or SIGHUP removes its temporary
// files, then dies of the signal as it would have. The program's entry
// calls it once; Windows has no such signals and no such call.
void remove_temporaries_when_killed();

// POSIX: makes the folder `path`, noted for removal by a killed run; a
// run killed meanwhile finds it made and noted, or not made at all.
bool make_noted_folder(const std::string& path);

}  // namespace mivo
