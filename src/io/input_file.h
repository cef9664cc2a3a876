// Opening and reading input files. Every program reads its files through
// these, so that no part asks which platform it runs on. A call that
// fails leaves the system's reason in errno (system_error.h), EISDIR for
// a folder where a file is wanted; errno is left alone when no call
// failed (a short file, a FIFO).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "io/file_handle.h"
#include "io/file_identity.h"

namespace mivo {

// Opens `path` (UTF-8) for reading in binary mode without waiting on it;
// null when it cannot, or when it is neither a regular file nor a folder
// (a FIFO, a socket, a device). A folder opens, as fopen opens it on
// POSIX, but gives no bytes and no size, so each program says what it
// says of a file too short.
file_handle open_input_stream(const std::string& path);

// The size of the regular file behind `stream`; -1 when it is not a
// regular file or its size cannot be told.
long long regular_file_size(std::FILE* stream);

// Reads exactly `into.size()` bytes at the stream's position, moving it
// on; false on an error or a short read.
bool read_stream(std::FILE* stream, std::span<std::uint8_t> into);

// Reads exactly `into.size()` bytes at `offset`, leaving the stream's
// position alone; false on an error or a short read.
bool read_stream_at(std::FILE* stream, std::uint64_t offset, std::span<std::uint8_t> into);

// The identity of an open file; unknown when it cannot be told.
file_identity identity_of_stream(std::FILE* stream);

// True when `path` names a regular file.
bool is_regular_file(const std::string& path);

// The identity of the regular file at `path`, told without waiting on a
// FIFO or a device; false when it is not one or cannot be opened.
bool identify_regular_file(const std::string& path, file_identity& id);

// Reads up to `limit` bytes of the regular file at `path` into `data`
// and gives the file's whole size; anything but a regular file is
// refused without being waited on.
bool read_regular_file(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& data,
                       std::uint64_t& file_size);

}  // namespace mivo
