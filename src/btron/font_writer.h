// Writing one BTRON font file: header, then the code map block.
#pragma once

#include <string>

#include "btron/code_map.h"
#include "btron/font_header.h"

namespace mivo {

// The font path less its last '.' and what follows, unless that '.' is
// the first character: mivo's output files are this plus ".zen", ".han".
std::string base_name(const std::string& font_path);

// What became of one output file; the caller prints it.
enum class write_fault {
    none,
    not_created,  // the file could not be created or put in place
    not_written,  // a write or the close failed
};

struct write_outcome {
    write_fault fault = write_fault::none;
    int error = 0;  // the system's reason (io/system_error.h), 0 if untold
};

// Writes the header and block to `file_name` through a temporary file in
// the same folder that replaces the target only once it is complete, so
// a failure leaves any existing file untouched. Prints nothing.
write_outcome write_fontfile(const std::string& file_name, const btronfontheader& header,
                             const btroncmaptable& block, std::uint32_t block_size);

}  // namespace mivo
