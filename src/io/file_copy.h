// Copying a whole input file into an output file being written, the
// bytes passed by the system where it can (no trip through our memory).
#pragma once

#include <cstdint>
#include <cstdio>

#include "io/output_file.h"

namespace mivo {

enum class file_copy_result { copied, read_failed, write_failed };

// Appends the `size` bytes of `from`, from its start, to `out`; the
// reason of a failure is in errno (read) or `out.error` (write).
file_copy_result copy_whole_file(std::FILE* from, std::uint64_t size, output_file& out);

}  // namespace mivo
