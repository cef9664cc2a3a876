// Windows of the font file mapped into memory, for copying big tables
// without holding them whole and without copying them into a buffer
// first. A file that shrinks under its mapping raises SIGBUS where the
// lost pages are read; the guarded sum turns that into a failed read.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ttf/bytes.h"

namespace mivo {

// `size` bytes of the file at `offset`, mapped read-only; empty when the
// mapping fails. Unmapped when the record goes.
struct mapped_window {
    void* base = nullptr;
    std::size_t mapped = 0;
    bytes data;

    mapped_window(std::FILE* file, std::uint64_t offset, std::size_t size);
    ~mapped_window();
    mapped_window(const mapped_window&) = delete;
    mapped_window& operator=(const mapped_window&) = delete;
};

// table_checksum of `data`; false when the bytes could not be read.
bool guarded_checksum(bytes data, std::uint32_t& sum);

}  // namespace mivo
